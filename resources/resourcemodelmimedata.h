#pragma once

#include <QByteArray>
#include <QList>
#include <QMimeData>
#include <QString>

#include <cstdint>

// The resources of a drag from a resource list. They travel inside the running program only:
// the data holds copies of each resource's id, name and SVG drawing, so it stays valid whatever
// happens to the list during the drag.
class ResourceModelMimeData : public QMimeData
{
    Q_OBJECT

public:
    struct Resource
    {
        int32_t id = 0;
        QString name;
        QByteArray svg;
    };

    static QString format() { return QStringLiteral("application/tz-resourceitemlist"); }

    explicit ResourceModelMimeData(const QList<Resource> &resources)
        : m_resources(resources)
    {}

    const QList<Resource> &resources() const { return m_resources; }

    bool hasFormat(const QString &mimeType) const override { return mimeType == format(); }
    QStringList formats() const override { return {format()}; }

private:
    QList<Resource> m_resources;
};
