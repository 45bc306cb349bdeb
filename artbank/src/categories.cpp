/*
 * Reads and writes the category rows of the repository and lists the resource types behind the
 * flat C interface. Each reading function collects rows into records, skips rows whose ids do not
 * fit 32 bits, and hands the rest out as one array the caller owns. Create and update run inside a
 * named savepoint and report success only when it is released. The resource reader calls
 * loadCategoriesForResource to fill a record's category list, using a statement kept on the
 * repository handle.
 */
#include "artbank.h"

#include "records.h"
#include "repository.h"
#include "resourcereader.h"
#include "savepoint.h"
#include "statement.h"

using namespace Artbank;

namespace {

// readCategories reads columns 0, 1 and 2 as id, name and parent id; the per-resource query
// appends its join to this text.
const char CategorySelect[]
    = "SELECT Category.Id, Category.Name, Category.ParentCategoryId FROM Category";

int32_t readCategories(Statement &statement, pdrCategory ***out)
{
    std::vector<pdrCategory *> categories;
    while (statement.nextRow()) {
        const int64_t id = statement.integerAt(0);
        const int64_t parentId = statement.integerAt(2);
        // A row with an out-of-range id or parent id is dropped, so the returned count can be
        // lower than the number of rows.
        if (!fitsId(id) || !fitsId(parentId))
            continue;
        // newCategory takes the copied name and frees it if its own allocation fails, so that row
        // is simply left out.
        if (pdrCategory *category
            = newCategory(int32_t(id), copyTextAt(statement, 1), int32_t(parentId)))
            categories.push_back(category);
    }
    return handOut(categories, out);
}

} // namespace

namespace Artbank {

int32_t loadCategoriesForResource(pdrRepository *repository, pdrResource *resource)
{
    // The old list is released first, so repeated calls on one record do not leak, and an early
    // return leaves an empty, consistent list.
    pdrFreeCategories(resource->categories, resource->categoryCount);
    resource->categories = nullptr;
    resource->categoryCount = 0;
    sqlite3 *connection = connectionOf(repository);
    if (!connection)
        return 0;
    // The prepared statement is kept in the handle's categoriesOfResource slot and reused for
    // every resource read.
    Statement statement(connection, &repository->categoriesOfResource,
                        std::string(CategorySelect)
                            + " JOIN Resource_Category ON Resource_Category.CategoryId"
                              " = Category.Id AND Resource_Category.ResourceId"
                              " = @ResourceId");
    statement.bindInteger("@ResourceId", resource->id);
    resource->categoryCount = readCategories(statement, &resource->categories);
    return resource->categoryCount;
}

} // namespace Artbank

int32_t pdrGetCategories(pdrRepository *repository, pdrCategory ***categories)
{
    // With no place to store the array there is nothing to hand out, so the result is 0.
    if (!categories)
        return 0;
    *categories = nullptr;
    sqlite3 *connection = connectionOf(repository);
    if (!connection)
        return 0;
    Statement statement(connection, CategorySelect);
    return readCategories(statement, categories);
}

bool pdrCreateCategory(pdrRepository *repository, pdrCategory *category)
{
    sqlite3 *connection = connectionOf(repository);
    // A parent id of 0 marks a top category, so only negative parent ids are refused.
    if (!connection || !category || !category->name || category->parentId < 0)
        return false;
    Savepoint savepoint(connection, "pdrCreateCategory");
    if (!savepoint.isOpen())
        return false;
    Statement statement(connection, "INSERT INTO Category(Name, ParentCategoryId)"
                                    " VALUES(@Name, @ParentCategoryId)");
    statement.bindText("@Name", category->name);
    statement.bindInteger("@ParentCategoryId", category->parentId);
    if (!statement.execute())
        return false;
    // The row id is read on the same connection right after the insert and before the savepoint
    // ends.
    const int64_t id = sqlite3_last_insert_rowid(connection);
    if (!fitsId(id) || !savepoint.release())
        return false;
    // The id is written back only after the release succeeds, so on any failure the record is
    // unchanged.
    category->id = int32_t(id);
    return true;
}

bool pdrUpdateCategory(pdrRepository *repository, pdrCategory *category)
{
    sqlite3 *connection = connectionOf(repository);
    if (!connection || !category || !category->name || category->id < 0 || category->parentId < 0)
        return false;
    Savepoint savepoint(connection, "pdrUpdateCategory");
    if (!savepoint.isOpen())
        return false;
    Statement statement(connection, "UPDATE Category SET Name = @Name, ParentCategoryId"
                                    " = @ParentCategoryId WHERE Id = @Id");
    statement.bindText("@Name", category->name);
    statement.bindInteger("@ParentCategoryId", category->parentId);
    statement.bindInteger("@Id", category->id);
    return statement.execute() && savepoint.release();
}

bool pdrDeleteCategory(pdrRepository *repository, int32_t categoryId)
{
    sqlite3 *connection = connectionOf(repository);
    // Zero and negative ids are refused without touching the database.
    if (!connection || categoryId < 1)
        return false;
    Statement statement(connection, "DELETE FROM Category WHERE Id = @Id");
    statement.bindInteger("@Id", categoryId);
    return statement.execute();
}

int32_t pdrGetResourceTypes(pdrRepository *repository, pdrResourceType ***types)
{
    if (!types)
        return 0;
    *types = nullptr;
    sqlite3 *connection = connectionOf(repository);
    if (!connection)
        return 0;
    // The loop reads column 0 as id and column 1 as name, so it depends on the table's column
    // order.
    Statement statement(connection, "SELECT * FROM ResourceType");
    std::vector<pdrResourceType *> records;
    while (statement.nextRow()) {
        const int64_t id = statement.integerAt(0);
        if (!fitsId(id))
            continue;
        if (pdrResourceType *type = newResourceType(int32_t(id), copyTextAt(statement, 1)))
            records.push_back(type);
    }
    return handOut(records, types);
}
