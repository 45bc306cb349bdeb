/*
 * Turns the rows of any resource query into pdrResource records. Callers build SQL that begins
 * with ResourceSelect and pass the stepped statement to readResources. That function reads each
 * row by the Column indexes and, for each resource, runs two more queries on the same repository
 * to load its categories and tags. typeList and pageLimit build the type list and the LIMIT clause
 * that callers append to their SQL.
 */
#include "resourcereader.h"

#include "records.h"
#include "statement.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace Artbank {

const char ResourceSelect[] = "SELECT ResourceType.Id, ResourceType.Name, Resource.rowid,"
                              " Resource.Guid, Resource.Data, Resource.Name, Resource.Width,"
                              " Resource.Height, Resource.Description, Resource.Thumbnail";

namespace {

// These indexes follow the column order of ResourceSelect; a column added there needs an entry at
// the same place here.
enum Column {
    TypeIdColumn,
    TypeNameColumn,
    IdColumn,
    GuidColumn,
    DataColumn,
    NameColumn,
    WidthColumn,
    HeightColumn,
    DescriptionColumn,
    ThumbnailColumn
};

// A Guid shorter than 16 bytes is filled up with zeros.
void readGuid(const Statement &statement, unsigned char *guid)
{
    std::memset(guid, 0, 16);
    const void *bytes = statement.blobAt(GuidColumn);
    const int size = statement.sizeAt(GuidColumn);
    // A longer value is cut to 16 bytes: a 20-byte blob keeps only its first 16.
    if (bytes && size > 0)
        std::memcpy(guid, bytes, size_t(size < 16 ? size : 16));
}

pdrResource *readResource(pdrRepository *repository, const Statement &statement)
{
    const int64_t typeId = statement.integerAt(TypeIdColumn);
    const int64_t id = statement.integerAt(IdColumn);
    // A row whose type id or resource id does not fit 32 bits is skipped by readResources.
    if (!fitsId(typeId) || !fitsId(id))
        return nullptr;
    pdrResourceType *type = newResourceType(int32_t(typeId), copyTextAt(statement, TypeNameColumn));
    auto resource = static_cast<pdrResource *>(std::calloc(1, sizeof(pdrResource)));
    // If either allocation fails, the other is released and the row is left out.
    if (!type || !resource) {
        pdrFreeResourceType(type);
        std::free(resource);
        return nullptr;
    }
    resource->id = int32_t(id);
    // The id must be set first, because both the category query and the tag query bind it.
    loadCategoriesForResource(repository, resource);
    pdrGetTagsForResource(repository, resource);
    resource->type = type;
    readGuid(statement, resource->guid);
    resource->width = float(statement.doubleAt(WidthColumn));
    resource->height = float(statement.doubleAt(HeightColumn));
    resource->data = copyBlobAt(statement, DataColumn, &resource->dataSize);
    resource->name = copyTextAt(statement, NameColumn);
    // A NULL description stays a null pointer, whereas a NULL name becomes an empty string.
    if (!statement.isNullAt(DescriptionColumn))
        resource->description = copyTextAt(statement, DescriptionColumn);
    resource->thumbnail = copyBlobAt(statement, ThumbnailColumn, &resource->thumbnailSize);
    return resource;
}

} // namespace

int32_t readResources(pdrRepository *repository, Statement &statement, pdrResource ***out)
{
    std::vector<pdrResource *> resources;
    while (statement.nextRow()) {
        if (pdrResource *resource = readResource(repository, statement))
            resources.push_back(resource);
    }
    return handOut(resources, out);
}

std::string typeList(int32_t typeFlags)
{
    // Zero gives the same list as flags 7, which selects all three types.
    if (typeFlags == 0)
        return "(1,2,3)";
    std::string list = "(";
    const char *separator = "";
    for (int type = 1; type <= 3; ++type) {
        // Bit type-1 selects the type: flags 5 (PDR_TYPE_1 | PDR_TYPE_3) gives "(1,3)".
        if (typeFlags & (1 << (type - 1))) {
            list += separator;
            list += std::to_string(type);
            separator = ",";
        }
    }
    return list + ")";
}

std::string pageLimit(int32_t wanted, int32_t skip)
{
    // A negative wanted adds no LIMIT, so every row is returned.
    if (wanted < 0)
        return {};
    char limit[48];
    // The offset comes first in this form: wanted 20 and skip 40 give " LIMIT 40,20".
    std::snprintf(limit, sizeof limit, " LIMIT %d,%d", int(skip), int(wanted));
    return limit;
}

} // namespace Artbank
