#include "artbank.h"

#include "repository.h"
#include "statement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Artbank;

namespace {

constexpr int BusyTimeoutMilliseconds = 2000;

// Only a regular file that starts with the SQLite header is handed to SQLite, so opening never
// creates a database and never blocks on a pipe or a device.
bool hasSqliteHeader(const char *path)
{
    static const char header[16] = "SQLite format 3";
    const int file = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return false;
    struct stat status;
    std::array<char, 16> bytes{};
    bool matches = false;
    if (fstat(file, &status) == 0 && S_ISREG(status.st_mode)) {
        const ssize_t count = read(file, bytes.data(), bytes.size());
        matches = count == ssize_t(bytes.size()) && std::memcmp(bytes.data(), header, 16) == 0;
    }
    close(file);
    return matches;
}

std::string lowerCase(const unsigned char *text)
{
    std::string result = text ? reinterpret_cast<const char *>(text) : "";
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return result;
}

} // namespace

bool pdrOpen(pdrRepository **repository, const char *path)
{
    if (!repository)
        return false;
    *repository = nullptr;
    if (!path || !hasSqliteHeader(path))
        return false;

    // A file the user may only read (such as the installed starter repository) opens read-only:
    // reading works and every write fails cleanly.
    const int flags = access(path, W_OK) == 0 ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    sqlite3 *connection = nullptr;
    if (sqlite3_open_v2(path, &connection, flags, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "Error opening %s\n", path);
        std::fprintf(stderr, "Can't open database: %s\n",
                     connection ? sqlite3_errmsg(connection) : "out of memory");
        sqlite3_close(connection);
        return false;
    }
    // Another process reading the file briefly holds a lock; waiting for it keeps a write from
    // failing at once.
    sqlite3_busy_timeout(connection, BusyTimeoutMilliseconds);

    auto handle = static_cast<pdrRepository *>(std::calloc(1, sizeof(pdrRepository)));
    if (!handle) {
        sqlite3_close(connection);
        return false;
    }
    handle->kind = SqliteRepositoryKind;
    handle->connection = connection;
    *repository = handle;
    return true;
}

void pdrClose(pdrRepository *repository)
{
    if (!repository)
        return;
    sqlite3_finalize(repository->categoriesOfResource);
    sqlite3_finalize(repository->tagsOfResource);
    if (repository->connection)
        sqlite3_close(repository->connection);
    repository->connection = nullptr;
    std::free(repository);
}

bool pdrVerify(pdrRepository *repository)
{
    if (!repository || repository->kind != SqliteRepositoryKind || !repository->connection)
        return false;
    // The names are compared whatever their letter case, and other tables (such as those the
    // full-text tables keep for themselves) may stand anywhere among them.
    static const char *const expected[]
        = {"category", "resource", "resourcetype", "resource_category", "resource_tag", "tag"};
    Statement statement(
        repository->connection,
        "SELECT tbl_name FROM sqlite_master WHERE type = 'table' ORDER BY tbl_name");
    if (!statement.isPrepared())
        return false;
    std::vector<std::string> present;
    while (statement.nextRow())
        present.push_back(lowerCase(statement.textAt(0)));
    return std::all_of(std::begin(expected), std::end(expected), [&present](const char *name) {
        return std::find(present.begin(), present.end(), name) != present.end();
    });
}

bool pdrVerifyShortcut(const char *path)
{
    pdrRepository *repository = nullptr;
    if (!pdrOpen(&repository, path))
        return false;
    const bool verified = pdrVerify(repository);
    pdrClose(repository);
    return verified;
}

const char *pdrGetRepositoryPath(pdrRepository *repository)
{
    if (!repository || repository->kind != SqliteRepositoryKind || !repository->connection)
        return nullptr;
    return sqlite3_db_filename(repository->connection, "main");
}
