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
    executeStatement(m_connection, "RELEASE " + m_name);
    // A release that could not commit leaves the transaction open; ending it here keeps a later
    // statement from committing or losing it unnoticed. A caller's own transaction is left alone.
    if (m_outermost && sqlite3_get_autocommit(m_connection) == 0)
        executeStatement(m_connection, "ROLLBACK");
}

} // namespace Artbank
