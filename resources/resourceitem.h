#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>

struct pdrResource;

// One row of a resource list: copies of what the row shows, read from the library's record
// before it is released. The drawing itself is not kept; it is read again when it is needed.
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

    // The thumbnail as an icon, made on first use on the GUI thread; a placeholder when the
    // thumbnail was missing or refused.
    QIcon icon() const;

private:
    mutable QImage m_thumbnail; // dropped once the icon is made
    mutable QIcon m_icon;
};
