#pragma once

#include <QList>

// Finds where the rows of a CSV file start, in one pass over its bytes fed in any pieces. A line
// feed ends a row unless it is quoted or escaped by a backslash. It also tells whether the whole
// file is valid UTF-8 and how many fields its widest row has. Memory grows with the number of
// rows only.
class CsvRowIndex
{
public:
    CsvRowIndex();

    void append(const char *data, qsizetype size);
    // Ends the input: records the end of a last row that has no line feed.
    void finish();

    // The start of every row followed by the end of the last one: rowCount() + 1 positions.
    const QList<qint64> &positions() const { return m_positions; }
    qsizetype rowCount() const { return m_positions.size() - 1; }
    bool isValidUtf8() const { return m_validUtf8 && m_utf8Pending == 0; }
    // The most fields in any row, empty ones included: one more than the commas and carriage
    // returns outside quotes, where a carriage return before the row's line feed ends no field
    // of its own. A row with nothing but its line end has none.
    qsizetype widestRow() const { return m_widestRow; }

private:
    enum class State { Normal, Escaped, Quoted, QuotedEscaped };

    // What the row being read has shown so far of its fields.
    struct Row
    {
        qsizetype separators = 0;
        bool hasText = false;
        bool carriageReturnPending = false;

        qsizetype width() const { return hasText ? separators + 1 : 0; }
    };

    void indexRows(const unsigned char *data, qsizetype size);
    void checkUtf8(const unsigned char *data, qsizetype size);

    QList<qint64> m_positions;
    qint64 m_position = 0;
    State m_state = State::Normal;
    qsizetype m_widestRow = 0;
    Row m_row;
    bool m_validUtf8 = true;
    int m_utf8Pending = 0;
    unsigned char m_utf8Low = 0x80;
    unsigned char m_utf8High = 0xBF;
};
