#include "savepoint.h"

#include "statement.h"

namespace Artbank {

Savepoint::Savepoint(sqlite3 *connection, const char *name)
    : m_connection(connection)
    , m_name(name)
    , m_outermost(sqlite3_get_autocommit(connection) != 0)
    , m_open(executeStatement(connection, "SAVEPOINT " + m_name))
{}

Savepoint::~Savepoint()
{
    if (m_open)
        rollBack();
}

bool Savepoint::release()
{
    if (!m_open)
        return false;
    if (executeStatement(m_connection, "RELEASE " + m_name)) {
        m_open = false;
        return true;
    }
    rollBack();
    return false;
}

void Savepoint::rollBack()
{
    m_open = false;
    executeStatement(m_connection, "ROLLBACK TO " + m_name);
    // The outermost savepoint is the whole transaction: ending it with ROLLBACK commits nothing
    // and never waits for a lock, even when the release failed because another process reads.
    // A savepoint inside a caller's own transaction is only removed.
    if (m_outermost)
        executeStatement(m_connection, "ROLLBACK");
    else
        executeStatement(m_connection, "RELEASE " + m_name);
}

} // namespace Artbank
