/*
 * Builds the repository that the benchmarks browse. It first creates the schema with FTS5 full
 * text, then opens the file again and, inside one transaction, inserts the categories, then the
 * tags, then each resource with its category and tag links, and finally commits and runs ANALYZE.
 * Names, tags and descriptions are built by word from separate index ranges. The generator's seed
 * is fixed, so a given tagCount and thumbnail always give the same text and links; only the
 * randomblob columns change from run to run.
 */
#include "benchrepository.h"

#include "repositoryschema.h"

#include <QString>

#include <sqlite3.h>

#include <cstdio>
#include <random>

namespace BenchRepository {

namespace {

// Twenty syllables, one for each base-20 digit that word reads.
const char *const Syllables[] = {"ka", "lo", "mi", "ne", "ru", "sa", "ti", "vo", "ze", "pa",
                                 "do", "fi", "gu", "he", "ja", "ko", "lu", "me", "no", "ri"};

// Runs sql with no row callback. On failure it prints SQLite's message to stderr, frees it and
// answers false.
bool execute(sqlite3 *connection, const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(connection, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "%s\n", message);
    sqlite3_free(message);
    return false;
}

} // namespace

// Reads index as four base-20 digits, lowest first. For example, 21 gives digits 1, 1, 0, 0, which
// makes "lolokaka". Digits above the fourth are dropped, so word(i) equals word(i + 160000).
std::string word(int index)
{
    std::string text;
    for (int i = 0; i < 4; ++i) {
        text += Syllables[index % 20];
        index /= 20;
    }
    return text;
}

std::string nounFor(int resource)
{
    // Nouns come from indexes 1000 to 1499, so resources 1 and 501 share word(1001).
    return word(1000 + resource % 500);
}
std::string tagText(int tag)
{
    // Tag words start at index 20001. This keeps them apart from the first words of names (0 to
    // 399), from nouns and from description words (5000 to 6999).
    return word(20000 + tag);
}

bool generate(const std::string &path, int tagCount, const std::string &thumbnail)
{
    QString error;
    if (!RepositorySchema::create(QString::fromStdString(path), RepositorySchema::FullText::Fts5,
                                  &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    sqlite3 *connection = nullptr;
    sqlite3_open(path.c_str(), &connection);
    // Every insert below falls inside this one transaction, which is committed at the end.
    execute(connection, "BEGIN");
    for (int i = 1; i <= CategoryCount; ++i) {
        // Every category is top level, with parent 0.
        const std::string sql = "INSERT INTO Category(Id, Name, ParentCategoryId) VALUES("
                                + std::to_string(i) + ", 'Category " + std::to_string(i) + "', 0)";
        execute(connection, sql.c_str());
    }
    sqlite3_stmt *tag = nullptr;
    // The rowid is set explicitly to i so that the links written later, which use 1 to tagCount,
    // point at these rows.
    sqlite3_prepare_v2(connection, "INSERT INTO Tag(rowid, Text) VALUES(?, ?)", -1, &tag, nullptr);
    for (int i = 1; i <= tagCount; ++i) {
        const std::string text = tagText(i);
        sqlite3_bind_int(tag, 1, i);
        sqlite3_bind_text(tag, 2, text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(tag);
        sqlite3_reset(tag);
    }
    sqlite3_finalize(tag);

    std::mt19937 random(42);
    sqlite3_stmt *resource = nullptr;
    // Each row gets 16 random bytes as its Guid. coalesce keeps the bound thumbnail, or falls back
    // to 400 random bytes when parameter 6 is NULL.
    sqlite3_prepare_v2(
        connection,
        "INSERT INTO Resource(rowid, ResourceTypeId, Guid, Data, Name, Width, Height,"
        " Description, Thumbnail) VALUES(?, ?, randomblob(16), ?, ?, 100, 100, ?,"
        " coalesce(?, randomblob(400)))",
        -1, &resource, nullptr);
    sqlite3_stmt *categoryLink = nullptr;
    sqlite3_prepare_v2(connection, "INSERT INTO Resource_Category VALUES(?, ?)", -1, &categoryLink,
                       nullptr);
    sqlite3_stmt *tagLink = nullptr;
    sqlite3_prepare_v2(connection, "INSERT INTO Resource_Tag VALUES(?, ?)", -1, &tagLink, nullptr);
    // Every resource shares one padded SVG as its Data. It is bound with SQLITE_STATIC, which is
    // possible because svg outlives every step.
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">"
                            "<path d=\"M10 40 H55 V18 L90 50 L55 82 V60 H10 Z\"/>"
                            + std::string(600, ' ') + "</svg>";
    for (int i = 1; i <= ResourceCount; ++i) {
        const std::string name = word(i % 400) + " " + nounFor(i);
        const std::string description = "A " + word(5000 + int(random() % 2000)) + " "
                                        + word(5000 + int(random() % 2000)) + " drawing";
        sqlite3_bind_int(resource, 1, i);
        // The type cycles through 2, 3, 1 for i = 1, 2, 3.
        sqlite3_bind_int(resource, 2, 1 + i % 3);
        sqlite3_bind_blob(resource, 3, svg.data(), int(svg.size()), SQLITE_STATIC);
        sqlite3_bind_text(resource, 4, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(resource, 5, description.c_str(), -1, SQLITE_TRANSIENT);
        if (thumbnail.empty())
            sqlite3_bind_null(resource, 6);
        else
            sqlite3_bind_blob(resource, 6, thumbnail.data(), int(thumbnail.size()), SQLITE_STATIC);
        sqlite3_step(resource);
        sqlite3_reset(resource);
        // The first category, 1 + i % 40, spreads resources evenly over the categories. The second
        // is drawn at random and can be the same as the first.
        for (int category : {1 + i % CategoryCount, 1 + int(random() % CategoryCount)}) {
            sqlite3_bind_int(categoryLink, 1, i);
            sqlite3_bind_int(categoryLink, 2, category);
            sqlite3_step(categoryLink);
            sqlite3_reset(categoryLink);
        }
        for (int t = 0; t < TagsPerResource; ++t) {
            sqlite3_bind_int(tagLink, 1, i);
            // Each of the three tags is drawn at random from 1 to tagCount.
            sqlite3_bind_int(tagLink, 2, 1 + int(random() % tagCount));
            sqlite3_step(tagLink);
            sqlite3_reset(tagLink);
        }
    }
    sqlite3_finalize(resource);
    sqlite3_finalize(categoryLink);
    sqlite3_finalize(tagLink);
    // ANALYZE runs only if COMMIT succeeds, and the answer is false if either of them fails.
    const bool committed = execute(connection, "COMMIT") && execute(connection, "ANALYZE");
    sqlite3_close(connection);
    return committed;
}

} // namespace BenchRepository
