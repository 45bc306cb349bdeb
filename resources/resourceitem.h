#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>

struct pdrResource;

// One row of a resource list: copies of what the row shows, read from the library's record
// before it is released. The drawing itself is not kept; it is read again when it is needed.
// A small thumbnail is kept as its encoded bytes (half the decoded picture or less) and
// decoded when it is shown; one that had to be scaled down is kept decoded at icon size.
class ResourceItem
{
public:
    ResourceItem() = default;
    // Copies the record's texts and decodes its thumbnail; usable on any thread.
    static ResourceItem fromRecord(const pdrResource &record);

    int32_t id = 0;
    QString name;
    QString description;
    float width = 0;
    float height = 0;
    QStringList categoryNames;
    QStringList tagTexts;

    // The thumbnail at icon size; null when it was missing or refused.
    QImage thumbnail() const;

private:
    QByteArray m_encodedThumbnail;
    QImage m_thumbnail;
};
