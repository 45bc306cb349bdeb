/*
 * Turns barcode content into the bytes a symbol encodes and the text shown under it, reads a
 * Codabar start and stop setting, and sizes a PDF417 grid. dataBytes and displayText read the same
 * backslash escapes through controlCharacter: the first turns them into control bytes, the second
 * drops them from the shown text. pdf417Size widens and heightens a columns by rows grid until it
 * holds the data and the error correction codewords of the clamped level.
 */
#include "barcodeencoding.h"

#include <QPair>

#include <algorithm>

namespace {

// Maps the letter after a backslash to its C control character; any other letter gives nullopt,
// and the backslash then stays literal.
std::optional<char> controlCharacter(QChar escape)
{
    switch (escape.unicode()) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    default:
        return std::nullopt;
    }
}

QString withCarriageReturns(const QString &content)
{
    QString result = content;
    // CR LF pairs are collapsed first so that their LF does not become a second CR: "a\r\nb\nc"
    // gives "a\rb\rc".
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    result.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return result;
}

std::optional<char> startStopLetter(QChar letter)
{
    const QChar upper = letter.toUpper();
    if (upper < QLatin1Char('A') || upper > QLatin1Char('D'))
        return std::nullopt;
    return char(upper.unicode());
}

} // namespace

std::optional<QByteArray> BarcodeEncoding::dataBytes(const QString &content, bool translateEscapes)
{
    const QString text = withCarriageReturns(content);
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text.at(i);
        // One character outside Latin-1 makes the whole content unencodable, rather than encoding
        // it as a wrong byte.
        if (character.unicode() > 0xff)
            return std::nullopt;
        // A trailing backslash, or one before a letter that is no escape, is kept: "\q" stays two
        // bytes, "\t" becomes one tab byte and "\\" one backslash.
        if (translateEscapes && character == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            if (next == QLatin1Char('\\')) {
                bytes.append('\\');
                ++i;
                continue;
            }
            if (const std::optional<char> control = controlCharacter(next)) {
                bytes.append(*control);
                ++i;
                continue;
            }
        }
        bytes.append(char(character.unicode()));
    }
    return bytes;
}

QString BarcodeEncoding::displayText(const QString &content)
{
    QString result;
    result.reserve(content.size());
    for (qsizetype i = 0; i < content.size(); ++i) {
        const QChar character = content.at(i);
        if (character == QLatin1Char('\\') && i + 1 < content.size()) {
            const QChar next = content.at(i + 1);
            // Doubled backslashes are taken first, so "\\n" shows as a backslash and n.
            if (next == QLatin1Char('\\')) {
                result.append(QLatin1Char('\\'));
                ++i;
                continue;
            }
            // A recognized escape is dropped together with its letter, so "a\tb" shows as "ab".
            if (controlCharacter(next)) {
                ++i;
                continue;
            }
        }
        result.append(character);
    }
    return result;
}

std::optional<QPair<char, char>> BarcodeEncoding::codabarStartStop(const QString &setting)
{
    // Only letter, ampersand, letter is accepted, with A to D in either case: "a&D" gives ('A',
    // 'D').
    if (setting.size() != 3 || setting.at(1) != QLatin1Char('&'))
        return std::nullopt;
    const std::optional<char> start = startStopLetter(setting.at(0));
    const std::optional<char> stop = startStopLetter(setting.at(2));
    if (!start || !stop)
        return std::nullopt;
    return qMakePair(*start, *stop);
}

int BarcodeEncoding::clampedPdf417EcLevel(int ecLevel)
{
    return std::clamp(ecLevel, 0, 8);
}

QSize BarcodeEncoding::pdf417Size(qint64 length, int ecLevel, int columns, int rows)
{
    constexpr qint64 maximumColumns = 30;
    constexpr qint64 minimumRows = 3;
    constexpr qint64 maximumRows = 90;
    // The grid must hold the data, one codeword more and 2^(level+1) error correction codewords:
    // 100 bytes at level 2 need 100 + 1 + 8 = 109.
    const qint64 need
        = std::max<qint64>(length, 0) + 1 + (qint64(1) << (clampedPdf417EcLevel(ecLevel) + 1));
    qint64 c = std::clamp<qint64>(columns, 1, maximumColumns);
    qint64 r = std::clamp<qint64>(rows, minimumRows, maximumRows);
    // Columns catch up with rows, then rows grow by one. From 1 by 3 with need 109, the loop ends
    // at 10 columns by 11 rows (110). At 90 rows it stops whatever the need.
    while (c * r < need) {
        while (c < maximumColumns && c < r && c * r < need)
            ++c;
        if (c * r >= need || r == maximumRows)
            break;
        ++r;
    }
    return QSize(int(c), int(r));
}
