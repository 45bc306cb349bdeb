#pragma once

#include <QByteArray>
#include <QList>
#include <QMimeData>
#include <QString>

// Clip-art resources dragged from a resource browser onto a poster: for each resource its name
// and the bytes of its SVG document. The data lives in this process only and answers for its own
// format name only.
class ResourceModelMimeData : public QMimeData
{
    Q_OBJECT

public:
    static const QString formatName;

    struct Resource
    {
        QString name;
        QByteArray svgData;
    };

    explicit ResourceModelMimeData(const QList<Resource> &resources = {});

    QList<Resource> resources() const { return m_resources; }
    void setResources(const QList<Resource> &resources) { m_resources = resources; }

    bool hasFormat(const QString &mimeType) const override;

private:
    QList<Resource> m_resources;
};
