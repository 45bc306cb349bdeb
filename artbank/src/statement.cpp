/*
 * Wraps one sqlite3 prepared statement. Construction prepares it, or takes it from a cache the
 * caller keeps. The bind methods set named parameters, execute or nextRow steps it, and the
 * accessors read the current row. A Statement that failed to prepare holds a null handle: binds do
 * nothing and execute and nextRow return false, so callers need only check those results. An owned
 * statement is finalised on destruction; a cached one is only reset, so the cache can hand it out
 * again.
 */
#include "statement.h"

#include <cstdio>
#include <utility>

namespace Artbank {

Statement::Statement(sqlite3 *connection, const std::string &text)
    : m_connection(connection)
{
    // The length passed counts the text's terminating nul as well.
    if (sqlite3_prepare_v2(connection, text.c_str(), int(text.size() + 1), &m_statement, nullptr)
            != SQLITE_OK
        || !m_statement) {
        std::fprintf(stderr, "Error preparing SQL statement: %s", sqlite3_errmsg(connection));
        // Frees anything left half-prepared and keeps the handle null, which every other method
        // tests for.
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

Statement::Statement(sqlite3 *connection, sqlite3_stmt **cache, const std::string &text)
    : m_connection(connection)
{
    // An empty cache is filled by preparing once. After the swap the temporary holds the old null
    // pointer and finalises nothing. If preparing fails, the cache stays null and the next use
    // tries again.
    if (!*cache) {
        Statement prepared(connection, text);
        std::swap(*cache, prepared.m_statement);
    }
    m_statement = *cache;
    m_cached = true;
}

Statement::~Statement()
{
    // A cached statement must not be finalised while the cache still points to it. Reset also
    // drops the bindings, which may point into the caller's buffers.
    if (m_cached)
        reset();
    else
        sqlite3_finalize(m_statement);
}

int Statement::parameterIndex(const char *name) const
{
    // 0 means there is no parameter of that name or no statement, and each bind then does nothing.
    return m_statement ? sqlite3_bind_parameter_index(m_statement, name) : 0;
}

void Statement::bindInteger(const char *name, int64_t value)
{
    if (const int index = parameterIndex(name))
        sqlite3_bind_int64(m_statement, index, value);
}

void Statement::bindDouble(const char *name, double value)
{
    if (const int index = parameterIndex(name))
        sqlite3_bind_double(m_statement, index, value);
}

void Statement::bindText(const char *name, const char *text)
{
    const int index = parameterIndex(name);
    if (index == 0)
        return;
    if (text)
        sqlite3_bind_text(m_statement, index, text, -1, SQLITE_STATIC);
    else
        sqlite3_bind_null(m_statement, index);
}

void Statement::bindBlob(const char *name, const void *bytes, int size)
{
    const int index = parameterIndex(name);
    if (index == 0)
        return;
    if (bytes)
        sqlite3_bind_blob(m_statement, index, bytes, size, SQLITE_STATIC);
    else
        sqlite3_bind_null(m_statement, index);
}

bool Statement::execute()
{
    if (!m_statement)
        return false;
    const int result = sqlite3_step(m_statement);
    // SQLITE_ROW also counts as success: the statement has taken one step and stays there until it
    // is reset or destroyed.
    if (result == SQLITE_OK || result == SQLITE_DONE || result == SQLITE_ROW)
        return true;
    reportRunError();
    return false;
}

bool Statement::nextRow()
{
    if (!m_statement)
        return false;
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    // SQLITE_DONE is the normal end of the rows and is not reported as an error.
    if (result != SQLITE_DONE)
        reportRunError();
    return false;
}

void Statement::reset()
{
    if (!m_statement)
        return;
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

void Statement::reportRunError() const
{
    std::fprintf(stderr, "Error running SQL statement: %s", sqlite3_errmsg(m_connection));
}

int64_t Statement::integerAt(int column) const
{
    // The column accessors are valid only while nextRow has just returned true, and only for a
    // column the statement selects.
    return sqlite3_column_int64(m_statement, column);
}

double Statement::doubleAt(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

bool Statement::isNullAt(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

const unsigned char *Statement::textAt(int column) const
{
    return sqlite3_column_text(m_statement, column);
}

const void *Statement::blobAt(int column) const
{
    return sqlite3_column_blob(m_statement, column);
}

int Statement::sizeAt(int column) const
{
    return sqlite3_column_bytes(m_statement, column);
}

bool executeStatement(sqlite3 *connection, const std::string &text)
{
    Statement statement(connection, text);
    return statement.execute();
}

} // namespace Artbank
