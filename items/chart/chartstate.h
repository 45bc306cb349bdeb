#pragma once

#include "items/pathstate.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

// What the chart wizard hands a chart and what a chart gives back: the stroke, fill and effects
// of its frame, then the chart's type, flags, font, data and texts. Never stored in files.
struct ChartState : PathState
{
    // Which chart fields of a state to apply, beyond the PathState fields.
    enum ChartField : uint {
        // With the data field, type and data go together.
        ChartTypeField = 0x100,
        // The flags together with the legend they switch.
        ChartFlagsField = 0x200,
        ChartFontField = 0x400,
        // Values, series names and category labels.
        ChartDataField = 0x800,
        TitleField = 0x1000,
        XAxisTitleField = 0x2000,
        YAxisTitleField = 0x4000,
        AllChartFields = 0x7fff,
    };

    enum Type : qint32 { Bar = 0, Column = 1, Line = 2, Pie = 3 };

    enum Flag : quint32 {
        // Textures for bars and slices, markers on line points, both in the legend.
        TexturesAndMarkers = 0x01,
        IncludeZero = 0x02,
        HorizontalAxisLabels = 0x04,
        VerticalAxisLabels = 0x08,
        ShowLegend = 0x10,
        // Set by the wizard when the data series are rows; the chart only keeps it.
        SeriesInRows = 0x20,
    };

    static bool isKnownType(qint32 type) { return type >= Bar && type <= Pie; }

    qint32 type = Bar;
    quint32 flags = 0;
    QFont font;
    QList<QList<double>> values; // one list per series, one value per category
    QStringList seriesNames;
    QStringList categoryLabels;
    QString title;
    QString xAxisTitle;
    QString yAxisTitle;
};
