/*
 * Reads and writes the repository's tag records. Every read turns rows of Tag.rowid and Tag.Text
 * into records through readTags, which skips ids that fitsId refuses and hands the list out
 * through handOut. pdrGetTags reuses the per-resource reader with the id -1 to list all tags.
 * Create and update run inside a Savepoint and report success only once it is released; delete
 * runs a single statement.
 */
#include "artbank.h"

#include "records.h"
#include "repository.h"
#include "savepoint.h"
#include "statement.h"

#include <cstdio>
#include <string>

using namespace Artbank;

namespace {

const char TagSelect[] = "SELECT Tag.rowid, Tag.Text FROM Tag";

// Rows whose id is out of range, or for which newTag returns null, are left out, so the count
// returned can be lower than the number of rows read.
int32_t readTags(Statement &statement, pdrTag ***out)
{
    std::vector<pdrTag *> tags;
    while (statement.nextRow()) {
        const int64_t id = statement.integerAt(0);
        if (!fitsId(id))
            continue;
        if (pdrTag *tag = newTag(int32_t(id), copyTextAt(statement, 1)))
            tags.push_back(tag);
    }
    return handOut(tags, out);
}

} // namespace

int32_t pdrGetTagsForResource(pdrRepository *repository, pdrResource *resource)
{
    if (!resource)
        return 0;
    // Tags the record already holds are freed first, so each call replaces the list. Without a
    // repository the record ends with an empty list and the result is 0.
    pdrFreeTags(resource->tags, resource->tagCount);
    resource->tags = nullptr;
    resource->tagCount = 0;
    sqlite3 *connection = connectionOf(repository);
    if (!connection)
        return 0;
    // The id -1 asks for every tag of the repository.
    if (resource->id == -1) {
        Statement statement(connection, TagSelect);
        resource->tagCount = readTags(statement, &resource->tags);
    } else {
        // The per-resource statement is kept in the repository and prepared on first use. Its
        // reset at the end of this scope makes it ready for the next call.
        Statement statement(connection, &repository->tagsOfResource,
                            std::string(TagSelect)
                                + " JOIN Resource_Tag ON Resource_Tag.TagId = Tag.rowid"
                                  " AND Resource_Tag.ResourceId = @ResourceId");
        statement.bindInteger("@ResourceId", resource->id);
        resource->tagCount = readTags(statement, &resource->tags);
    }
    return resource->tagCount;
}

int32_t pdrGetTags(pdrRepository *repository, pdrTag ***tags)
{
    if (!tags)
        return 0;
    *tags = nullptr;
    // A zeroed scratch resource with id -1 starts with no tag list; the list read into it passes
    // to the caller, who owns it from then on.
    pdrResource scratch{};
    scratch.id = -1;
    const int32_t count = pdrGetTagsForResource(repository, &scratch);
    *tags = scratch.tags;
    return count;
}

int32_t pdrGetTagCount(pdrRepository *repository)
{
    sqlite3 *connection = connectionOf(repository);
    if (!connection)
        return 0;
    Statement statement(connection, "SELECT COUNT(*) FROM Tag");
    if (!statement.nextRow())
        return 0;
    const int64_t count = statement.integerAt(0);
    return fitsId(count) ? int32_t(count) : 0;
}

int32_t pdrGetTagsBatch(pdrRepository *repository, int32_t wanted, int32_t skip, pdrTag ***tags)
{
    if (!tags)
        return 0;
    *tags = nullptr;
    sqlite3 *connection = connectionOf(repository);
    if (!connection || wanted == 0)
        return 0;
    // skip and wanted are formatted into the LIMIT clause, and SQLite reads a negative count as no
    // limit. For example, skip 20 and wanted 10 give the 21st to 30th tags in text order, ignoring
    // case.
    char limit[64];
    std::snprintf(limit, sizeof limit, " ORDER BY Tag.Text COLLATE NOCASE LIMIT %d, %d", int(skip),
                  int(wanted));
    Statement statement(connection, std::string(TagSelect) + limit);
    return readTags(statement, tags);
}

pdrTag *pdrGetTag(pdrRepository *repository, const char *text)
{
    sqlite3 *connection = connectionOf(repository);
    // Null or empty text finds nothing, and no query is run.
    if (!connection || !text || !*text)
        return nullptr;
    Statement statement(connection, std::string(TagSelect) + " WHERE Tag.Text = @Text");
    statement.bindText("@Text", text);
    // Returns the first row with an id in range. If several tags share the text, which one comes
    // first is not fixed, because the query has no ORDER BY.
    while (statement.nextRow()) {
        const int64_t id = statement.integerAt(0);
        if (fitsId(id))
            return newTag(int32_t(id), copyTextAt(statement, 1));
    }
    return nullptr;
}

bool pdrCreateTag(pdrRepository *repository, pdrTag *tag)
{
    sqlite3 *connection = connectionOf(repository);
    if (!connection || !tag || !tag->text)
        return false;
    Savepoint savepoint(connection, "pdrCreateTag");
    if (!savepoint.isOpen())
        return false;
    Statement statement(connection, "INSERT INTO Tag(Text) VALUES(@Text)");
    statement.bindText("@Text", tag->text);
    if (!statement.execute())
        return false;
    // The row id is read straight after the insert, but the tag gets it only once the commit has
    // succeeded.
    const int64_t id = sqlite3_last_insert_rowid(connection);
    if (!fitsId(id) || !savepoint.release())
        return false;
    tag->id = int32_t(id);
    return true;
}

bool pdrUpdateTag(pdrRepository *repository, pdrTag *tag)
{
    sqlite3 *connection = connectionOf(repository);
    if (!connection || !tag || !tag->text)
        return false;
    Savepoint savepoint(connection, "pdrUpdateTag");
    if (!savepoint.isOpen())
        return false;
    Statement statement(connection, "UPDATE Tag SET Text = @Text WHERE Tag.rowid = @TagId");
    statement.bindText("@Text", tag->text);
    statement.bindInteger("@TagId", tag->id);
    // An id that matches no tag still succeeds, because the UPDATE then changes nothing.
    return statement.execute() && savepoint.release();
}

bool pdrDeleteTag(pdrRepository *repository, pdrTag *tag)
{
    sqlite3 *connection = connectionOf(repository);
    // Ids of 0 or below are refused. The delete is a single statement, run without a savepoint.
    if (!connection || !tag || tag->id <= 0)
        return false;
    Statement statement(connection, "DELETE FROM Tag WHERE Tag.rowid = @TagId");
    statement.bindInteger("@TagId", tag->id);
    return statement.execute();
}
