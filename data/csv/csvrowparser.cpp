/*
 * Turns one row's bytes into trimmed field strings with a byte-level state machine. Field bytes
 * are gathered raw and decoded only in endField, in the given encoding.
 */
#include "csvrowparser.h"

namespace CsvRowParser {

namespace {

enum class State { Normal, Escaped, Quoted, QuotedEscaped, AfterQuote };

// Trimming comes before the quotes are stripped, so `  "x, y"  ` gives x, y. A lone " is left as
// it is, because it needs at least two characters.
void endField(QByteArray *field, Encoding encoding, QStringList *fields)
{
    QString text
        = (encoding == Encoding::Utf8 ? QString::fromUtf8(*field) : QString::fromLatin1(*field))
              .trimmed();
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        text = text.mid(1, text.size() - 2);
    fields->append(text);
    field->clear();
}

bool endsField(char byte)
{
    return byte == ',' || byte == '\r' || byte == '\n';
}

} // namespace

QStringList fields(QByteArrayView row, Encoding encoding)
{
    QStringList result;
    QByteArray field;
    State state = State::Normal;
    for (const char byte : row) {
        switch (state) {
        case State::Normal:
            // A row ending in a line feed therefore closes its last field here.
            if (endsField(byte)) {
                endField(&field, encoding, &result);
            } else if (byte == '"') {
                field += byte;
                state = State::Quoted;
            } else if (byte == '\\') {
                // The backslash itself is dropped and the next byte is kept literally.
                state = State::Escaped;
            } else {
                field += byte;
            }
            break;
        case State::Escaped:
            field += byte;
            state = State::Normal;
            break;
        case State::Quoted:
            if (byte == '"') {
                // The closing quote is kept so that endField can strip the pair.
                field += byte;
                state = State::AfterQuote;
            } else if (byte == '\\') {
                state = State::QuotedEscaped;
            } else {
                field += byte;
            }
            break;
        case State::QuotedEscaped:
            field += byte;
            state = State::Quoted;
            break;
        case State::AfterQuote:
            if (endsField(byte)) {
                endField(&field, encoding, &result);
                state = State::Normal;
            } else if (byte == '"') {
                state = State::Quoted;
            } else if (byte == '\\') {
                // Any other byte after a closing quote is dropped until the field ends.
                state = State::Escaped;
            }
            break;
        }
    }
    // An unterminated last field is kept, but a trailing empty one is not: "a," gives only "a",
    // while "a,\n" gives "a" and "".
    if (!field.isEmpty())
        endField(&field, encoding, &result);
    return result;
}

} // namespace CsvRowParser
