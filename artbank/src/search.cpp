#include "artbank.h"

#include "keywordquery.h"
#include "records.h"
#include "repository.h"
#include "resourcereader.h"
#include "statement.h"

#include <string>

using namespace Artbank;

namespace {

bool isValidExclusion(const pdrCategoryList *excluded)
{
    if (!excluded)
        return true;
    if (excluded->count < 0 || (excluded->count > 0 && !excluded->items))
        return false;
    for (int32_t i = 0; i < excluded->count; ++i) {
        if (!excluded->items[i])
            return false;
    }
    return true;
}

int32_t exclusionCount(const pdrCategoryList *excluded)
{
    return excluded ? excluded->count : 0;
}

// One named parameter for each excluded category.
std::string exclusionParameters(int32_t count)
{
    std::string list;
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0)
            list += ',';
        list += "@Excluded" + std::to_string(i + 1);
    }
    return list;
}

// The ids of the resources whose name, description or tags hold a keyword. They come from the
// full-text indexes alone, in ascending order, so a page reads the stored rows of its own
// resources only, instead of every match being read (for the type filter) before the first page.
const char FoundIds[]
    = "SELECT Resource.rowid AS ResultId FROM Resource WHERE Resource MATCH @Keywords"
      " UNION SELECT Resource_Tag.ResourceId FROM Tag CROSS JOIN Resource_Tag"
      " ON Resource_Tag.TagId = Tag.rowid WHERE Tag MATCH @Keywords ORDER BY 1";

// The found ids in ascending order, kept when the resource has a type the flags select and a
// category not excluded. CROSS JOIN keeps the found ids outermost, so the rows stream in id
// order and a LIMIT stops the reading.
std::string matchingResources(const std::string &select, int32_t typeFlags,
                              const pdrCategoryList *excluded)
{
    return select + " FROM (" + FoundIds
           + ") AS Found CROSS JOIN Resource ON Resource.rowid = Found.ResultId"
             " CROSS JOIN ResourceType ON ResourceType.Id = Resource.ResourceTypeId"
             " AND ResourceType.Id IN "
           + typeList(typeFlags)
           + " WHERE EXISTS (SELECT 1 FROM Resource_Category"
             " WHERE Resource_Category.ResourceId = Found.ResultId"
             " AND Resource_Category.CategoryId NOT IN ("
           + exclusionParameters(exclusionCount(excluded)) + "))";
}

void bindSearch(Statement &statement, const std::string &query, const pdrCategoryList *excluded)
{
    for (int32_t i = 0; i < exclusionCount(excluded); ++i)
        statement.bindInteger(("@Excluded" + std::to_string(i + 1)).c_str(),
                              excluded->items[i]->id);
    statement.bindText("@Keywords", query.c_str());
}

} // namespace

int32_t pdrSearchResourcesCount(pdrRepository *repository, int32_t typeFlags, const char *keywords,
                                pdrCategoryList *excludedCategories)
{
    if (!connectionOf(repository) || !isValidExclusion(excludedCategories))
        return 0;
    const std::string query = KeywordQuery::fromKeywords(keywords);
    if (query.empty())
        return 0;
    Statement statement(repository->connection,
                        matchingResources("SELECT COUNT(*)", typeFlags, excludedCategories));
    bindSearch(statement, query, excludedCategories);
    if (!statement.nextRow())
        return 0;
    const int64_t count = statement.integerAt(0);
    return fitsId(count) ? int32_t(count) : 0;
}

int32_t pdrSearchResources(pdrRepository *repository, int32_t typeFlags, const char *keywords,
                           int32_t wanted, int32_t skip, pdrResource ***resources,
                           pdrCategoryList *excludedCategories)
{
    if (!resources)
        return 0;
    *resources = nullptr;
    if (!connectionOf(repository) || wanted == 0 || !isValidExclusion(excludedCategories))
        return 0;
    const std::string query = KeywordQuery::fromKeywords(keywords);
    if (query.empty())
        return 0;
    // The page is formed from row ids alone; only the resources of the page are then read with
    // their blobs. Pages follow the ids in ascending order, so they neither overlap nor skip.
    Statement statement(
        repository->connection,
        std::string(ResourceSelect) + " FROM ("
            + matchingResources("SELECT Found.ResultId AS PageId", typeFlags, excludedCategories)
            + pageLimit(wanted, skip)
            + ") AS Page CROSS JOIN Resource ON Resource.rowid = Page.PageId"
              " CROSS JOIN ResourceType ON ResourceType.Id = Resource.ResourceTypeId"
              " ORDER BY Page.PageId");
    bindSearch(statement, query, excludedCategories);
    return readResources(repository, statement, resources);
}
