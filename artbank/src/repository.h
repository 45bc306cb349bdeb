#pragma once

#include <sqlite3.h>

#include <cstdint>

// The handle behind the opaque pdrRepository of the public header.
struct pdrRepository
{
    int32_t kind;
    sqlite3 *connection;
    // Statements that run once for every resource read, prepared on first use and kept until
    // the handle is closed.
    sqlite3_stmt *categoriesOfResource;
    sqlite3_stmt *tagsOfResource;
};

namespace Artbank {

// The only kind of repository that pdrOpen makes: an SQLite database file.
constexpr int32_t SqliteRepositoryKind = 1;

inline sqlite3 *connectionOf(const pdrRepository *repository)
{
    return repository ? repository->connection : nullptr;
}

} // namespace Artbank
