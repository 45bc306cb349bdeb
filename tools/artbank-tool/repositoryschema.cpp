/*
 * Creates an empty repository as a new SQLite file, all in one transaction: first the shared
 * tables and the four resource types, then the Resource and Tag tables as FTS5 or FTS4 virtual
 * tables. Any failure closes the connection and deletes the file.
 */
#include "repositoryschema.h"

#include <QFile>

#include <sqlite3.h>

namespace {

const char CommonTables[] = R"(
CREATE TABLE Category(Id INTEGER PRIMARY KEY, Name TEXT NOT NULL,
                      ParentCategoryId INTEGER NOT NULL DEFAULT 0);
CREATE TABLE ResourceType(Id INTEGER PRIMARY KEY, Name TEXT NOT NULL);
CREATE TABLE Resource_Category(ResourceId INTEGER NOT NULL, CategoryId INTEGER NOT NULL);
CREATE TABLE Resource_Tag(ResourceId INTEGER NOT NULL, TagId INTEGER NOT NULL);
CREATE INDEX Resource_Category_ByCategory ON Resource_Category(CategoryId, ResourceId);
CREATE INDEX Resource_Category_ByResource ON Resource_Category(ResourceId, CategoryId);
CREATE INDEX Resource_Tag_ByTag ON Resource_Tag(TagId, ResourceId);
CREATE INDEX Resource_Tag_ByResource ON Resource_Tag(ResourceId, TagId);
INSERT INTO ResourceType(Id, Name) VALUES(0, 'Poster'), (1, 'Clip Art'), (2, 'Symbol'),
                                         (3, 'Shape');
)";

// Only the name and the description of a resource are searched; the other columns are stored
// as they are.
const char Fts5Tables[] = R"(
CREATE VIRTUAL TABLE Resource USING fts5(ResourceTypeId UNINDEXED, Guid UNINDEXED,
    Data UNINDEXED, Name, Width UNINDEXED, Height UNINDEXED, Description,
    Thumbnail UNINDEXED);
CREATE VIRTUAL TABLE Tag USING fts5(Text);
)";

// FTS4 takes the unsearched columns through notindexed options, where FTS5 marks them UNINDEXED.
const char Fts4Tables[] = R"(
CREATE VIRTUAL TABLE Resource USING fts4(ResourceTypeId, Guid, Data, Name, Width, Height,
    Description, Thumbnail, notindexed=ResourceTypeId, notindexed=Guid, notindexed=Data,
    notindexed=Width, notindexed=Height, notindexed=Thumbnail);
CREATE VIRTUAL TABLE Tag USING fts4(Text);
)";

bool runScript(sqlite3 *connection, const char *script, QString *error)
{
    char *message = nullptr;
    if (sqlite3_exec(connection, script, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    *error = QString::fromUtf8(message ? message : sqlite3_errmsg(connection));
    sqlite3_free(message);
    return false;
}

} // namespace

bool RepositorySchema::create(const QString &path, FullText fullText, QString *error)
{
    // An existing file is refused, so a repository is never altered here.
    if (QFile::exists(path)) {
        *error = QStringLiteral("%1 already exists").arg(path);
        return false;
    }
    sqlite3 *connection = nullptr;
    const QByteArray fileName = QFile::encodeName(path);
    if (sqlite3_open_v2(fileName.constData(), &connection,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        *error = QString::fromUtf8(connection ? sqlite3_errmsg(connection) : "out of memory");
        // The connection can exist even when opening fails, so it is closed either way.
        sqlite3_close(connection);
        return false;
    }
    // The && chain stops at the first failing script and leaves its message in error; without
    // COMMIT the tables are not kept.
    const bool created
        = runScript(connection, "BEGIN", error) && runScript(connection, CommonTables, error)
          && runScript(connection, fullText == FullText::Fts5 ? Fts5Tables : Fts4Tables, error)
          && runScript(connection, "COMMIT", error);
    sqlite3_close(connection);
    if (!created)
        QFile::remove(path);
    return created;
}
