/*
 * Indexes CSV rows in a single streaming pass. append feeds each piece first to indexRows, which
 * records absolute row starts and tracks quote and escape state and field counts, then to
 * checkUtf8, until the UTF-8 check fails. Both keep their state in members between pieces, so a
 * quote, escape or multibyte sequence may span any split. finish must come after the last piece to
 * close a final row that has no line feed.
 */
#include "csvrowindex.h"

#include <algorithm>
#include <array>
#include <cstring>

CsvRowIndex::CsvRowIndex()
{
    // Position 0 is the first row's start, so an empty input gives {0} and no rows.
    m_positions.reserve(16);
    m_positions.append(0);
}

void CsvRowIndex::append(const char *data, qsizetype size)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    // Row starts are computed from m_position plus the offset in this piece, so m_position may
    // only move after both passes.
    indexRows(bytes, size);
    // Once invalid, the file stays Latin-1, so later pieces skip the check.
    if (m_validUtf8)
        checkUtf8(bytes, size);
    m_position += size;
}

void CsvRowIndex::finish()
{
    // If the input ended on a line feed, that row is already closed and this is a no-op, as is a
    // second call.
    if (m_position > m_positions.last()) {
        m_positions.append(m_position);
        // A carriage return at the very end leaves no field after it.
        m_row.carriageReturnPending = false;
        m_widestRow = std::max(m_widestRow, m_row.width());
        m_row = Row();
    }
}

namespace {

enum class ByteKind : unsigned char { Plain, LineFeed, CarriageReturn, Comma, Quote, Backslash };

// Every byte not set here stays Plain, the enum's zero value.
constexpr std::array<ByteKind, 256> byteKinds = [] {
    std::array<ByteKind, 256> kinds{};
    kinds['\n'] = ByteKind::LineFeed;
    kinds['\r'] = ByteKind::CarriageReturn;
    kinds[','] = ByteKind::Comma;
    kinds['"'] = ByteKind::Quote;
    kinds['\\'] = ByteKind::Backslash;
    return kinds;
}();

} // namespace

// The row's state and the widest row live in locals while the loop runs, so that the compiler
// keeps them in registers across the appends.
void CsvRowIndex::indexRows(const unsigned char *data, qsizetype size)
{
    State state = m_state;
    Row row = m_row;
    qsizetype widest = m_widestRow;
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char byte = data[i];
        switch (state) {
        case State::Normal: {
            // Most bytes are plain text: pass over them in a tight loop.
            if (byteKinds[byte] == ByteKind::Plain && !row.carriageReturnPending) {
                row.hasText = true;
                while (i + 1 < size && byteKinds[data[i + 1]] == ByteKind::Plain)
                    ++i;
                break;
            }
            const ByteKind kind = byteKinds[byte];
            // A carriage return ends a field unless the row's line feed follows it.
            if (row.carriageReturnPending) {
                row.carriageReturnPending = false;
                if (kind != ByteKind::LineFeed)
                    ++row.separators;
            }
            switch (kind) {
            case ByteKind::Plain:
                row.hasText = true;
                break;
            case ByteKind::LineFeed:
                // The next row starts just past the line feed. An empty line gets a start of its
                // own but width 0, as hasText stays false.
                m_positions.append(m_position + i + 1);
                widest = std::max(widest, row.width());
                row = Row();
                break;
            case ByteKind::CarriageReturn:
                // A carriage return does not set hasText, so "\r\n" alone is a row of width 0.
                row.carriageReturnPending = true;
                break;
            case ByteKind::Comma:
                row.hasText = true;
                ++row.separators;
                break;
            // A doubled quote closes and reopens the quoted state, so "" inside quotes needs no
            // extra case.
            case ByteKind::Quote:
                row.hasText = true;
                state = State::Quoted;
                break;
            case ByteKind::Backslash:
                row.hasText = true;
                state = State::Escaped;
                break;
            }
            break;
        }
        case State::Escaped:
            // The escaped byte is passed over whatever it is, so a backslash before a line feed
            // keeps the row going.
            state = State::Normal;
            break;
        case State::Quoted:
            if (byte == '"')
                state = State::Normal;
            else if (byte == '\\')
                state = State::QuotedEscaped;
            break;
        case State::QuotedEscaped:
            state = State::Quoted;
            break;
        }
    }
    m_state = state;
    m_row = row;
    m_widestRow = widest;
}

// An incremental UTF-8 check that rejects overlong forms, surrogates and code points beyond
// U+10FFFF, and passes runs of ASCII eight bytes at a time.
void CsvRowIndex::checkUtf8(const unsigned char *data, qsizetype size)
{
    qsizetype i = 0;
    while (i < size) {
        if (m_utf8Pending == 0) {
            // memcpy reads 8 bytes without an alignment requirement. The mask tests each byte's
            // top bit, so any byte of 0x80 or more stops the fast run.
            while (i + 8 <= size) {
                quint64 word;
                std::memcpy(&word, data + i, 8);
                if (word & 0x8080808080808080ULL)
                    break;
                i += 8;
            }
            if (i >= size)
                break;
            const unsigned char byte = data[i++];
            if (byte < 0x80)
                continue;
            // Only the byte after the lead may have narrower bounds. They are reset after that
            // byte.
            m_utf8Low = 0x80;
            m_utf8High = 0xBF;
            // Lead bytes 0xC0, 0xC1, 0xF5 and above, and stray continuation bytes 0x80 to 0xBF
            // fall to the rejecting branch.
            if (byte >= 0xC2 && byte <= 0xDF) {
                m_utf8Pending = 1;
            } else if (byte >= 0xE0 && byte <= 0xEF) {
                m_utf8Pending = 2;
                if (byte == 0xE0)
                    m_utf8Low = 0xA0;
                else if (byte == 0xED)
                    m_utf8High = 0x9F;
            } else if (byte >= 0xF0 && byte <= 0xF4) {
                m_utf8Pending = 3;
                if (byte == 0xF0)
                    m_utf8Low = 0x90;
                else if (byte == 0xF4)
                    m_utf8High = 0x8F;
            } else {
                m_validUtf8 = false;
                return;
            }
        } else {
            const unsigned char byte = data[i++];
            if (byte < m_utf8Low || byte > m_utf8High) {
                m_validUtf8 = false;
                return;
            }
            m_utf8Low = 0x80;
            m_utf8High = 0xBF;
            // m_utf8Pending carries over between pieces. isValidUtf8 also needs it at zero, so a
            // sequence cut off at the end of the input makes the file invalid.
            --m_utf8Pending;
        }
    }
}
