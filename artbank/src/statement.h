#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace Artbank {

// One prepared statement, finalised on every path. Preparing and running failures are written
// to the standard error stream with SQLite's message; the caller only looks at the results.
class Statement
{
public:
    Statement(sqlite3 *connection, const std::string &text);
    // Uses the statement kept in *cache, preparing it there first when needed; it is reset
    // instead of finalised afterwards.
    Statement(sqlite3 *connection, sqlite3_stmt **cache, const std::string &text);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool isPrepared() const { return m_statement != nullptr; }

    // Values are bound to named parameters; texts and blobs are not copied and must outlive
    // the statement's run. A null text or blob binds NULL.
    void bindInteger(const char *name, int64_t value);
    void bindDouble(const char *name, double value);
    void bindText(const char *name, const char *text);
    void bindBlob(const char *name, const void *bytes, int size);

    // Runs a writing statement once; true when SQLite reports "ok" or "done".
    bool execute();
    // Steps a reading statement; true while a row is current. An error ends the reading.
    bool nextRow();
    // Makes the statement ready for another run with new values.
    void reset();

    int64_t integerAt(int column) const;
    double doubleAt(int column) const;
    bool isNullAt(int column) const;
    const unsigned char *textAt(int column) const;
    const void *blobAt(int column) const;
    int sizeAt(int column) const;

private:
    int parameterIndex(const char *name) const;
    void reportRunError() const;

    sqlite3 *m_connection;
    sqlite3_stmt *m_statement = nullptr;
    bool m_cached = false;
};

// Prepares, runs once and finalises a statement without parameters.
bool executeStatement(sqlite3 *connection, const std::string &text);

} // namespace Artbank
