/*
 * Reads, browses and writes resource records in the SQLite repository. Browse pages and their
 * counts share one FROM clause built by linkedResources, which starts at the link rows of a
 * category or tag, so a page and its count see the same rows. Records read come out of
 * readResources as an array that the caller frees with pdrFreeResources. Each writing function
 * first checks with isStorable that every pointer it will read is present. It then runs all its
 * statements inside a Savepoint, so a failure at any step, including the link rewrites after the
 * Resource row, leaves the database unchanged.
 */
#include "artbank.h"

#include "records.h"
#include "repository.h"
#include "resourcereader.h"
#include "savepoint.h"
#include "statement.h"

#include <string>

using namespace Artbank;

namespace {

// A plain join for queries that start from Resource itself; it applies no type filter, so
// resources of every type are kept.
const char TypeJoin[] = " JOIN ResourceType ON ResourceType.Id = Resource.ResourceTypeId";

// A browse reads the link rows of one category or tag first, then each linked resource and its
// type. CROSS JOIN keeps that order: left to itself the planner may loop over the resource types
// outermost and read every linked resource once for each type.
struct Link
{
    // The link table, whose rows each name one resource in ResourceId.
    const char *table;
    // The WHERE condition that selects the links of one category or tag; it must use the same name
    // as parameter, which is the name that gets bound.
    const char *condition;
    const char *parameter;
};

const Link CategoryLink{"Resource_Category", "Resource_Category.CategoryId = @CategoryId",
                        "@CategoryId"};
const Link TagLink{"Resource_Tag", "Resource_Tag.TagId = @TagId", "@TagId"};

// Builds the FROM and WHERE part shared by pages and counts, with typeCondition appended to the
// ResourceType join. For CategoryLink and an empty condition it gives " FROM Resource_Category
// CROSS JOIN Resource ON Resource.rowid = Resource_Category.ResourceId CROSS JOIN ResourceType ON
// ResourceType.Id = Resource.ResourceTypeId WHERE Resource_Category.CategoryId = @CategoryId".
std::string linkedResources(const Link &link, const std::string &typeCondition)
{
    return std::string(" FROM ") + link.table + " CROSS JOIN Resource ON Resource.rowid = "
           + link.table + ".ResourceId CROSS JOIN ResourceType ON ResourceType.Id"
           + " = Resource.ResourceTypeId" + typeCondition + " WHERE " + link.condition;
}

// Narrows the type join to the ids that typeList makes from typeFlags, so a resource of an
// unselected type drops out in the join itself.
std::string linkedResources(const Link &link, int32_t typeFlags)
{
    return linkedResources(link, " AND ResourceType.Id IN " + typeList(typeFlags));
}

// The count runs the same joins as the pages, so it agrees with the pages it counts (type filter
// applied, links to missing resources left out).
int32_t browse(pdrRepository *repository, const Link &link, int32_t linkedId, int32_t typeFlags,
               int32_t wanted, int32_t skip, pdrResource ***resources)
{
    // The page limit follows the WHERE clause, so wanted and skip count only linked resources of
    // the selected types.
    Statement statement(repository->connection, std::string(ResourceSelect)
                                                    + linkedResources(link, typeFlags)
                                                    + pageLimit(wanted, skip));
    // The category or tag id is the only bound value; the limit is already part of the text.
    statement.bindInteger(link.parameter, linkedId);
    return readResources(repository, statement, resources);
}

int32_t browseCount(pdrRepository *repository, const Link &link, int32_t linkedId,
                    int32_t typeFlags)
{
    Statement statement(repository->connection,
                        "SELECT COUNT(*)" + linkedResources(link, typeFlags));
    statement.bindInteger(link.parameter, linkedId);
    // A failed preparation or step gives no row, and the count is then 0, the same as for an empty
    // category or tag.
    if (!statement.nextRow())
        return 0;
    const int64_t count = statement.integerAt(0);
    // A count outside the range fitsId accepts is reported as 0 rather than cut down to 32 bits.
    return fitsId(count) ? int32_t(count) : 0;
}

bool isValidList(void *items, int32_t count)
{
    // An empty list may have a null array, but a negative count is never valid.
    return count >= 0 && (count == 0 || items != nullptr);
}

// A record that a writing function can store: every pointer it would read is there.
bool isStorable(const pdrResource *resource)
{
    // Description is the only text left free to be null, and bindText stores NULL for it. Data
    // must be present at any non-negative size. A thumbnail may be null only when its size is 0.
    if (!resource->type || !resource->name || !resource->data || resource->dataSize < 0
        || resource->thumbnailSize < 0 || (resource->thumbnailSize > 0 && !resource->thumbnail)
        || !isValidList(resource->categories, resource->categoryCount)
        || !isValidList(resource->tags, resource->tagCount))
        return false;
    // Each listed category and tag is dereferenced for its id when links are written, so one null
    // entry rejects the whole record.
    for (int32_t i = 0; i < resource->categoryCount; ++i) {
        if (!resource->categories[i])
            return false;
    }
    for (int32_t i = 0; i < resource->tagCount; ++i) {
        if (!resource->tags[i])
            return false;
    }
    return true;
}

// Binds every Resource column except the row id; insert and update share it so both store the same
// fields. Texts and blobs are bound without copying, so the record must stay unchanged until the
// statement has run.
void bindResourceValues(Statement &statement, const pdrResource *resource)
{
    statement.bindInteger("@ResourceTypeId", resource->type->id);
    // The guid is a fixed-size array inside the record and is bound whole, by its size.
    statement.bindBlob("@Guid", resource->guid, sizeof resource->guid);
    statement.bindBlob("@Data", resource->data, resource->dataSize);
    statement.bindText("@Name", resource->name);
    statement.bindDouble("@Width", resource->width);
    statement.bindDouble("@Height", resource->height);
    statement.bindText("@Description", resource->description);
    statement.bindBlob("@Thumbnail", resource->thumbnail, resource->thumbnailSize);
}

// Removes every link of one resource from the named link table; the callers pass only this file's
// fixed table names.
bool deleteLinks(sqlite3 *connection, const char *table, int32_t resourceId)
{
    Statement statement(connection,
                        std::string("DELETE FROM ") + table + " WHERE ResourceId = @ResourceId");
    statement.bindInteger("@ResourceId", resourceId);
    return statement.execute();
}

// One prepared insert is reused for every category. After each run, reset clears the bindings, so
// both parameters are bound again on the next pass.
bool insertCategoryLinks(sqlite3 *connection, int32_t resourceId, const pdrResource *resource)
{
    Statement statement(connection, "INSERT INTO Resource_Category(ResourceId, CategoryId)"
                                    "VALUES(@ResourceId, @CategoryId)");
    for (int32_t i = 0; i < resource->categoryCount; ++i) {
        statement.bindInteger("@ResourceId", resourceId);
        statement.bindInteger("@CategoryId", resource->categories[i]->id);
        if (!statement.execute())
            return false;
        statement.reset();
    }
    // With no categories the loop never runs, so the result is then true only if the insert could
    // be prepared.
    return statement.isPrepared();
}

// Works like insertCategoryLinks, for Resource_Tag and the record's tags.
bool insertTagLinks(sqlite3 *connection, int32_t resourceId, const pdrResource *resource)
{
    Statement statement(connection, "INSERT INTO Resource_Tag(ResourceId, TagId)"
                                    "VALUES(@ResourceId, @TagId)");
    for (int32_t i = 0; i < resource->tagCount; ++i) {
        statement.bindInteger("@ResourceId", resourceId);
        statement.bindInteger("@TagId", resource->tags[i]->id);
        if (!statement.execute())
            return false;
        statement.reset();
    }
    return statement.isPrepared();
}

} // namespace

// *resources is set to null before any other check, so every early return leaves the caller
// nothing to free. A wanted of 0 returns 0 without any query.
int32_t pdrBrowseCategory(pdrRepository *repository, int32_t typeFlags, pdrCategory *category,
                          int32_t wanted, int32_t skip, pdrResource ***resources)
{
    if (!resources)
        return 0;
    *resources = nullptr;
    if (!connectionOf(repository) || !category || wanted == 0)
        return 0;
    return browse(repository, CategoryLink, category->id, typeFlags, wanted, skip, resources);
}

// Counts what pdrBrowseCategory can page through with the same typeFlags; a missing repository or
// category gives 0.
int32_t pdrBrowseCategoryCount(pdrRepository *repository, int32_t typeFlags, pdrCategory *category)
{
    if (!connectionOf(repository) || !category)
        return 0;
    return browseCount(repository, CategoryLink, category->id, typeFlags);
}

// Works like pdrBrowseCategory, but the tag comes by double pointer and both levels must be
// non-null.
int32_t pdrBrowseTag(pdrRepository *repository, int32_t typeFlags, pdrTag **tag, int32_t wanted,
                     int32_t skip, pdrResource ***resources)
{
    if (!resources)
        return 0;
    *resources = nullptr;
    if (!connectionOf(repository) || !tag || !*tag || wanted == 0)
        return 0;
    return browse(repository, TagLink, (*tag)->id, typeFlags, wanted, skip, resources);
}

int32_t pdrBrowseTagCount(pdrRepository *repository, int32_t typeFlags, pdrTag **tag)
{
    if (!connectionOf(repository) || !tag || !*tag)
        return 0;
    return browseCount(repository, TagLink, (*tag)->id, typeFlags);
}

int32_t pdrGetResourcesByCategory(pdrRepository *repository, pdrResource ***resources,
                                  int32_t categoryId)
{
    if (!resources)
        return 0;
    *resources = nullptr;
    if (!connectionOf(repository))
        return 0;
    // Category membership lives in Resource_Category; -1 asks for every resource, of any type.
    const std::string text
        = categoryId == -1
              ? std::string(ResourceSelect) + " FROM Resource" + TypeJoin
              : std::string(ResourceSelect) + linkedResources(CategoryLink, std::string());
    // @CategoryId occurs only in the linked form. For -1 the statement has no such parameter, so
    // bindInteger finds index 0 and binds nothing.
    Statement statement(repository->connection, text);
    statement.bindInteger("@CategoryId", categoryId);
    return readResources(repository, statement, resources);
}

// Takes the -1 path of pdrGetResourcesByCategory, so every resource is returned whatever its
// category or type.
int32_t pdrGetResources(pdrRepository *repository, pdrResource ***resources)
{
    return pdrGetResourcesByCategory(repository, resources, -1);
}

pdrResource *pdrGetResource(pdrRepository *repository, int32_t resourceId)
{
    // Negative ids are refused before any query is prepared.
    if (!connectionOf(repository) || resourceId < 0)
        return nullptr;
    Statement statement(repository->connection, std::string(ResourceSelect) + " FROM Resource"
                                                    + TypeJoin
                                                    + " WHERE Resource.rowid = @ResourceId");
    statement.bindInteger("@ResourceId", resourceId);
    pdrResource **resources = nullptr;
    const int32_t count = readResources(repository, statement, &resources);
    if (count == 0)
        return nullptr;
    // The record is taken out of the array and its slot cleared before the array of count entries
    // is freed, so the record outlives the call and the caller owns it.
    pdrResource *resource = resources[0];
    resources[0] = nullptr;
    pdrFreeResources(resources, count);
    return resource;
}

// On success the new row id is written into resource->id; on any failure the record is left as it
// was.
bool pdrCreateResource(pdrRepository *repository, pdrResource *resource)
{
    sqlite3 *connection = connectionOf(repository);
    if (!connection || !resource || !isStorable(resource))
        return false;
    // Every early return below destroys the savepoint without releasing it, and its destructor
    // rolls back the Resource insert and any links already written.
    Savepoint savepoint(connection, "pdrCreateResource");
    if (!savepoint.isOpen())
        return false;
    Statement statement(connection,
                        "INSERT INTO Resource(ResourceTypeId, Guid, Data, Name, Width, Height,"
                        " Description, Thumbnail) VALUES(@ResourceTypeId, @Guid, @Data, @Name,"
                        " @Width, @Height, @Description, @Thumbnail)");
    bindResourceValues(statement, resource);
    if (!statement.execute())
        return false;
    // Read straight after the Resource insert, before the link inserts add rows of their own and
    // change it.
    const int64_t id = sqlite3_last_insert_rowid(connection);
    // A row id outside the range fitsId accepts fails the whole create instead of storing a
    // truncated id.
    if (!fitsId(id) || !insertCategoryLinks(connection, int32_t(id), resource)
        || !insertTagLinks(connection, int32_t(id), resource) || !savepoint.release())
        return false;
    // Set only after release has committed, so a failed create never leaves an id for a row that
    // does not exist.
    resource->id = int32_t(id);
    return true;
}

bool pdrUpdateResource(pdrRepository *repository, pdrResource *resource)
{
    sqlite3 *connection = connectionOf(repository);
    if (!connection || !resource || !resource->categories || resource->id < 0
        || !isStorable(resource))
        return false;
    Savepoint savepoint(connection, "pdrUpdateResource");
    if (!savepoint.isOpen())
        return false;
    Statement statement(connection,
                        "UPDATE Resource SET ResourceTypeId = @ResourceTypeId, Guid = @Guid,"
                        " Data = @Data, Name = @Name, Width = @Width, Height = @Height,"
                        " Description = @Description, Thumbnail = @Thumbnail"
                        " WHERE Resource.rowid = @ResourceId");
    bindResourceValues(statement, resource);
    statement.bindInteger("@ResourceId", resource->id);
    // Old links are deleted before the record's current lists are inserted, so dropped links
    // disappear and kept ones are not inserted twice. Any failure in the chain rolls all of it
    // back.
    return statement.execute() && deleteLinks(connection, "Resource_Category", resource->id)
           && deleteLinks(connection, "Resource_Tag", resource->id)
           && insertCategoryLinks(connection, resource->id, resource)
           && insertTagLinks(connection, resource->id, resource) && savepoint.release();
}

// An id that matches no row still succeeds, because each DELETE then simply removes nothing.
bool pdrDeleteResource(pdrRepository *repository, pdrResource *resource)
{
    sqlite3 *connection = connectionOf(repository);
    if (!connection || !resource || resource->id < 0)
        return false;
    Savepoint savepoint(connection, "pdrDeleteResource");
    if (!savepoint.isOpen())
        return false;
    Statement statement(connection, "DELETE FROM Resource WHERE Resource.rowid = @ResourceId");
    statement.bindInteger("@ResourceId", resource->id);
    return statement.execute() && deleteLinks(connection, "Resource_Category", resource->id)
           && deleteLinks(connection, "Resource_Tag", resource->id) && savepoint.release();
}
