// Usage: bench_artbank [repository file]
// Makes the repository on first use (kept for later runs), then times a page of 5 resources by
// keyword search, by tag and by category, each through the library and directly in SQLite.
#include <artbank.h>

#include "benchrepository.h"
#include "measurement.h"

#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int TagCount = BenchRepository::DefaultTagCount;
constexpr int CategoryCount = BenchRepository::CategoryCount;
// Timed runs of each way; the warm-up round makes the same number of calls.
constexpr int Runs = 200;
// Calls of each count query, timed without warm-up or rotation.
constexpr int CountRuns = 40;
constexpr int PageSize = 5;

using Benchmarking::median;
using BenchRepository::nounFor;
using BenchRepository::tagText;
using BenchRepository::word;

// Times one call of run with the given index, in milliseconds on the steady clock, so changes to
// the wall clock cannot skew the result.
double elapsedMilliseconds(const std::function<void(int)> &run, int index)
{
    const auto start = std::chrono::steady_clock::now();
    run(index);
    const std::chrono::duration<double, std::milli> elapsed
        = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

struct Medians
{
    // Median time of the library call.
    double library;
    // Median time of the direct statement reading only its own columns.
    double alone;
    // Median time of the direct statement that also reads each row's categories and tags.
    double withLinks;
};

// The three ways of running a query take turns, and which goes first rotates, so that other
// load on the machine and warm caches weigh on each alike; one round before timing warms up.
Medians measure(const std::function<void(int)> &library, const std::function<void(int)> &alone,
                const std::function<void(int)> &withLinks)
{
    const std::function<void(int)> *ways[] = {&library, &alone, &withLinks};
    std::vector<double> times[3];
    // Warm-up: each way runs once with every index the timed loop will use, so the timed runs
    // start from data already read.
    for (int i = 0; i < Runs; ++i) {
        for (const auto *way : ways)
            (*way)(i);
    }
    for (int i = 0; i < Runs; ++i) {
        for (int turn = 0; turn < 3; ++turn) {
            // In round i the ways run in the order i%3, (i+1)%3, (i+2)%3. Round 0 runs library,
            // alone, withLinks; round 1 runs alone, withLinks, library. Times stay filed by way,
            // not by turn.
            const int way = (i + turn) % 3;
            times[way].push_back(elapsedMilliseconds(*ways[way], i));
        }
    }
    return {median(times[0]), median(times[1]), median(times[2])};
}

// Ten columns: runDirect reads exactly ten and takes the resource id from column 2, so this order
// matters.
const std::string Select = "SELECT ResourceType.Id, ResourceType.Name, Resource.rowid,"
                           " Resource.Guid, Resource.Data, Resource.Name, Resource.Width,"
                           " Resource.Height, Resource.Description, Resource.Thumbnail";
// The library calls pass typeFlags 0, while the direct statements name the type ids 1, 2 and 3
// themselves.
const std::string TypeJoin = " JOIN ResourceType ON ResourceType.Id = Resource.ResourceTypeId"
                             " AND ResourceType.Id IN (1,2,3)";
// With PageSize 5 this is LIMIT 0,5: the first page with no rows skipped, like skip 0 in the
// library calls.
const std::string Page = " LIMIT 0," + std::to_string(PageSize);

// Copies each column's bytes into the same vector, each copy replacing the last, so every value is
// fetched and copied but nothing is kept.
void readColumns(sqlite3_stmt *statement, int columns, std::vector<unsigned char> *copy)
{
    for (int column = 0; column < columns; ++column) {
        const auto bytes
            = static_cast<const unsigned char *>(sqlite3_column_blob(statement, column));
        copy->assign(bytes, bytes + sqlite3_column_bytes(statement, column));
    }
}

// Reads the categories or the tags of one resource with a statement prepared by the caller.
void readLinks(sqlite3_stmt *statement, int resourceId, std::vector<unsigned char> *copy)
{
    // The link statements take the resource id as ?1. The reset afterwards readies the statement
    // for the next resource, and the next bind replaces the old value.
    sqlite3_bind_int(statement, 1, resourceId);
    while (sqlite3_step(statement) == SQLITE_ROW)
        readColumns(statement, sqlite3_column_count(statement), copy);
    sqlite3_reset(statement);
}

// Runs a statement directly and reads every column of every row, as the library does; with
// withLinks also the categories and the tags of each row, which the library's records carry.
int runDirect(sqlite3 *connection, const std::string &sql, const char *parameter, int id,
              const std::string &text, bool withLinks)
{
    sqlite3_stmt *statement = nullptr;
    // A statement that fails to prepare reads no rows, and the run counts 0.
    if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(connection));
        return 0;
    }
    sqlite3_stmt *categories = nullptr;
    sqlite3_stmt *tags = nullptr;
    // Prepared on every call, so preparing them is part of the timed cost of the withLinks way.
    if (withLinks) {
        sqlite3_prepare_v2(connection,
                           "SELECT Category.Id, Category.Name, Category.ParentCategoryId FROM"
                           " Category JOIN Resource_Category ON Resource_Category.CategoryId ="
                           " Category.Id AND Resource_Category.ResourceId = ?1",
                           -1, &categories, nullptr);
        sqlite3_prepare_v2(connection,
                           "SELECT Tag.rowid, Tag.Text FROM Tag JOIN Resource_Tag ON"
                           " Resource_Tag.TagId = Tag.rowid AND Resource_Tag.ResourceId = ?1",
                           -1, &tags, nullptr);
    }
    const int index = sqlite3_bind_parameter_index(statement, parameter);
    // An empty text means an integer parameter: browses bind the id, searches bind the keyword
    // text.
    if (text.empty())
        sqlite3_bind_int(statement, index, id);
    else
        sqlite3_bind_text(statement, index, text.c_str(), -1, SQLITE_STATIC);
    int rows = 0;
    std::vector<unsigned char> copy;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        readColumns(statement, 10, &copy);
        if (withLinks) {
            // Column 2 is Resource.rowid, the id the link statements look up.
            readLinks(categories, sqlite3_column_int(statement, 2), &copy);
            readLinks(tags, sqlite3_column_int(statement, 2), &copy);
        }
        ++rows;
    }
    sqlite3_finalize(categories);
    sqlite3_finalize(tags);
    sqlite3_finalize(statement);
    return rows;
}

// The direct keyword search unites the resources matched by name and description with those
// matched through tag text and limits the union to one page. It then joins the page's resources
// for their columns. The empty NOT IN list excludes no category, matching the library calls, which
// pass no excluded categories.
std::string searchStatement()
{
    const std::string exclusion = " FROM Resource JOIN Resource_Category ON"
                                  " Resource_Category.ResourceId = Resource.rowid AND"
                                  " Resource_Category.CategoryId NOT IN ()";
    const std::string select = "SELECT Resource.rowid AS ResultId";
    return Select + " FROM (" + select + exclusion + TypeJoin
           + " WHERE Resource MATCH @Keywords UNION " + select + exclusion
           + " JOIN Resource_Tag ON Resource_Tag.ResourceId = Resource.rowid"
             " JOIN Tag ON Tag.rowid = Resource_Tag.TagId"
           + TypeJoin + " WHERE Tag MATCH @Keywords" + Page
           + ") AS Found JOIN Resource ON Resource.rowid = Found.ResultId"
             " JOIN ResourceType ON ResourceType.Id = Resource.ResourceTypeId";
}

} // namespace

int main(int argc, char **argv)
{
    // The repository file is the first argument, or bench_artbank.db in the working directory.
    const std::string path = argc > 1 ? argv[1] : "bench_artbank.db";
    // The repository is generated only when the file is missing, so later runs reuse the same data
    // and their times can be compared.
    if (!QFile::exists(QString::fromStdString(path))) {
        std::printf("generating %s ...\n", path.c_str());
        if (!BenchRepository::generate(path))
            return 1;
    }
    pdrRepository *repository = nullptr;
    if (!pdrOpen(&repository, path.c_str()) || !pdrVerify(repository))
        return 1;
    sqlite3 *direct = nullptr;
    // A second, read-only connection for the direct ways, separate from the library's own.
    sqlite3_open_v2(path.c_str(), &direct, SQLITE_OPEN_READONLY, nullptr);

    // Total rows read by every page way over warm-up and timed runs; it is printed with the
    // results.
    int returned = 0;
    // Wraps a library query as a run that adds its count to returned and frees the records at
    // once, so freeing is part of the timed cost.
    const auto viaLibrary = [&](const std::function<int32_t(int, pdrResource ***)> &query) {
        return [&returned, query](int run) {
            pdrResource **resources = nullptr;
            const int32_t count = query(run, &resources);
            returned += count;
            pdrFreeResources(resources, count);
        };
    };
    // Wraps a direct statement as a run. sql, id and text are functions of the run index, so each
    // run can ask for a different tag, category or keyword.
    const auto viaSqlite = [&](const std::function<std::string(int)> &sql, const char *parameter,
                               const std::function<int(int)> &id,
                               const std::function<std::string(int)> &text, bool withLinks) {
        return [&returned, direct, sql, parameter, id, text, withLinks](int run) {
            returned += runDirect(direct, sql(run), parameter, id(run), text(run), withLinks);
        };
    };
    const auto noText = [](int) {
        return std::string();
    };
    const auto noId = [](int) {
        return 0;
    };

    // Alternating between a noun of the names and a tag word, so both halves of the search work.
    const auto keyword = [](int run) {
        // Run 1 searches for nounFor(7), run 2 for tagText(27), and so on.
        return run % 2 ? nounFor(run * 7) : tagText(1 + run * 13);
    };
    const auto quotedKeyword = [keyword](int run) {
        // Double quotes make the direct MATCH a phrase query on the word.
        return '"' + keyword(run) + '"';
    };
    const auto search = [](int) {
        return searchStatement();
    };
    const Medians searchTimes
        = measure(viaLibrary([&](int run, pdrResource ***resources) {
                      // typeFlags 0, the first page, and no excluded categories.
                      return pdrSearchResources(repository, 0, keyword(run).c_str(), PageSize, 0,
                                                resources, nullptr);
                  }),
                  viaSqlite(search, "@Keywords", noId, quotedKeyword, false),
                  viaSqlite(search, "@Keywords", noId, quotedKeyword, true));

    const auto tagId = [](int run) {
        // Multiplication and % bind before +, so ids run from 1 to TagCount. Run 0 gives 1, and
        // run 1 gives 18 when TagCount is above 17.
        return 1 + run * 17 % TagCount;
    };
    const auto tagBrowse = [](int) {
        return Select
               + " FROM Resource_Tag CROSS JOIN Resource ON Resource.rowid ="
                 " Resource_Tag.ResourceId CROSS JOIN ResourceType ON ResourceType.Id ="
                 " Resource.ResourceTypeId AND ResourceType.Id IN (1,2,3)"
                 " WHERE Resource_Tag.TagId = @TagId"
               + Page;
    };
    const Medians tagTimes
        = measure(viaLibrary([&](int run, pdrResource ***resources) {
                      // A tag record on the stack with only the id set; the browse reads nothing
                      // else from it.
                      pdrTag tag{tagId(run), nullptr};
                      pdrTag *tagPointer = &tag;
                      return pdrBrowseTag(repository, 0, &tagPointer, PageSize, 0, resources);
                  }),
                  viaSqlite(tagBrowse, "@TagId", tagId, noText, false),
                  viaSqlite(tagBrowse, "@TagId", tagId, noText, true));

    const auto categoryId = [](int run) {
        // Cycles through 1 to CategoryCount: run 0 gives 1, and run CategoryCount gives 1 again.
        return 1 + run % CategoryCount;
    };
    const auto categoryBrowse = [](int) {
        return Select
               + " FROM Resource_Category CROSS JOIN Resource ON Resource.rowid ="
                 " Resource_Category.ResourceId CROSS JOIN ResourceType ON ResourceType.Id ="
                 " Resource.ResourceTypeId AND ResourceType.Id IN (1,2,3)"
                 " WHERE Resource_Category.CategoryId = @CategoryId"
               + Page;
    };
    const Medians categoryTimes
        = measure(viaLibrary([&](int run, pdrResource ***resources) {
                      // A category record with only the id set, which is all pdrBrowseCategory
                      // reads.
                      pdrCategory category{categoryId(run), nullptr, 0};
                      return pdrBrowseCategory(repository, 0, &category, PageSize, 0, resources);
                  }),
                  viaSqlite(categoryBrowse, "@CategoryId", categoryId, noText, false),
                  viaSqlite(categoryBrowse, "@CategoryId", categoryId, noText, true));

    // The rows-read total shows whether the ways found any rows at all.
    std::printf("%d runs each, median milliseconds for a page of %d (rows read: %d)\n", Runs,
                PageSize, returned);
    std::printf("sqlite: the statement alone; sqlite+links: also each row's categories and tags\n");
    std::printf("%-16s %9s %9s %7s %13s %7s\n", "query", "library", "sqlite", "ratio",
                "sqlite+links", "ratio");
    // A ratio above 1 means the library took longer than the direct statement.
    const auto row = [](const char *name, const Medians &times) {
        std::printf("%-16s %9.3f %9.3f %7.2f %13.3f %7.2f\n", name, times.library, times.alone,
                    times.library / times.alone, times.withLinks, times.library / times.withLinks);
    };
    row("keyword search", searchTimes);
    row("tag browse", tagTimes);
    row("category browse", categoryTimes);

    // The counts that go with the pages read every counted resource's row for its type, so
    // they grow with the size of the category, tag or result; measured here for the record.
    const auto countMilliseconds = [](const std::function<int32_t(int)> &count) {
        std::vector<double> times;
        for (int i = 0; i < CountRuns; ++i)
            times.push_back(elapsedMilliseconds([&count](int run) { count(run); }, i));
        return median(times);
    };
    pdrCategory category{categoryId(0), nullptr, 0};
    // The size of category 1, from categoryId(0), printed beside the count time as a scale.
    const int32_t categorySize = pdrBrowseCategoryCount(repository, 0, &category);
    std::printf("%-16s %9.3f   (%d resources in a category)\n", "category count",
                countMilliseconds([&](int run) {
                    pdrCategory counted{categoryId(run), nullptr, 0};
                    return pdrBrowseCategoryCount(repository, 0, &counted);
                }),
                categorySize);
    std::printf("%-16s %9.3f\n", "tag count", countMilliseconds([&](int run) {
                    pdrTag tag{tagId(run), nullptr};
                    pdrTag *tagPointer = &tag;
                    return pdrBrowseTagCount(repository, 0, &tagPointer);
                }));
    std::printf("%-16s %9.3f\n", "search count", countMilliseconds([&](int run) {
                    return pdrSearchResourcesCount(repository, 0, keyword(run).c_str(), nullptr);
                }));

    // The direct connection and the library's repository are independent, and each is closed on
    // its own.
    sqlite3_close(direct);
    pdrClose(repository);
    return 0;
}
