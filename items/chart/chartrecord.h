#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QDataStream;

// The body of a chart's record in a poster stream, after the common prefix and the path item
// body. The chart writes its title, axis titles and legend here; they write nothing of their own.
struct ChartRecord
{
    // The format versions that a chart record is read in.
    static constexpr qint32 firstVersion = 1000000;
    // Adds the place and size of each child.
    static constexpr qint32 childGeometryVersion = 1000001;

    // A title or axis title: its text (empty when the chart has none), and in the newer version
    // where it stands and how large it is.
    struct Child
    {
        QString text;
        QPointF strokeOrigin;
        QSizeF size;

        bool operator==(const Child &other) const = default;
    };

    // Kept as stored, also a type the program does not know, so that saving again loses
    // nothing.
    qint32 type = 0;
    quint32 flags = 0;
    QFont font;
    QList<QList<double>> values;
    QStringList seriesNames;
    QStringList categoryLabels;
    QPointF legendOrigin;
    QSizeF legendSize;
    Child title;
    Child xAxisTitle;
    Child yAxisTitle;

    static bool isKnownVersion(qint32 version);

    void write(QDataStream &stream, qint32 version) const;
    // Reads a record from outside data: fails on an unknown version, a short or damaged stream,
    // counts and texts larger than the bytes left and numbers that are not finite, leaving
    // *this unchanged.
    bool read(QDataStream &stream, qint32 version);

    bool operator==(const ChartRecord &other) const = default;
};
