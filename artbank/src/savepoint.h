#pragma once

#include <sqlite3.h>

#include <string>

namespace Artbank {

// Makes one writing operation all-or-nothing. The savepoint is opened on construction; unless
// release() succeeds it is rolled back and removed when the object goes away, so a failure at
// any step, the final commit included, leaves the database as it was.
class Savepoint
{
public:
    Savepoint(sqlite3 *connection, const char *name);
    ~Savepoint();
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;

    bool isOpen() const { return m_open; }
    // Releases the savepoint, which commits when it is the outermost one. On failure the
    // changes are rolled back and the result is false.
    bool release();

private:
    void rollBack();

    sqlite3 *m_connection;
    std::string m_name;
    bool m_outermost;
    bool m_open;
};

} // namespace Artbank
