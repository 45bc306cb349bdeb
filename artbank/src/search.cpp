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

// Both halves of the search name the same parameters, so each excluded category is bound once
// and reaches both exclusion lists.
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

std::string matchingResources(const std::string &select, int32_t typeFlags,
                              const pdrCategoryList *excluded)
{
    const std::string exclusion = " FROM Resource JOIN Resource_Category ON"
                                  " Resource_Category.ResourceId = Resource.rowid AND"
                                  " Resource_Category.CategoryId NOT IN ("
                                  + exclusionParameters(exclusionCount(excluded)) + ")";
    const std::string types = " JOIN ResourceType ON ResourceType.Id = Resource.ResourceTypeId"
                              " AND ResourceType.Id IN "
                              + typeList(typeFlags);
    return select + exclusion + types + " WHERE Resource MATCH @Keywords UNION " + select
           + exclusion
           + " JOIN Resource_Tag ON Resource_Tag.ResourceId = Resource.rowid"
             " JOIN Tag ON Tag.rowid = Resource_Tag.TagId"
           + types + " WHERE Tag MATCH @Keywords";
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
                        "SELECT COUNT(*) FROM ("
                            + matchingResources("SELECT Resource.rowid AS ResultsCount", typeFlags,
                                                excludedCategories)
                            + ")");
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
    // The union and the page are formed from row ids alone; only the resources of the page are
    // then read with their blobs, instead of every match being copied for the union.
    Statement statement(
        repository->connection,
        std::string(ResourceSelect) + " FROM ("
            + matchingResources("SELECT Resource.rowid AS ResultId", typeFlags, excludedCategories)
            + pageLimit(wanted, skip)
            + ") AS Found JOIN Resource ON Resource.rowid = Found.ResultId"
              " JOIN ResourceType ON ResourceType.Id = Resource.ResourceTypeId");
    bindSearch(statement, query, excludedCategories);
    return readResources(repository, statement, resources);
}
