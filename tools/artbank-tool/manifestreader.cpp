/*
 * Parses a manifest into ManifestEntry values: read splits the text into lines, skips blanks and
 * comments, and passes every other line to readLine, which splits the tab fields and validates
 * them. The first bad line ends reading through fail, which also empties the entries, so a caller
 * gets all lines or none.
 */
#include "manifestreader.h"

#include <QDir>
#include <QIODevice>

namespace {

QStringList splitList(const QString &field, QChar separator)
{
    QStringList items;
    // Items that are empty after trimming are dropped as well: "a, ,b" gives a and b.
    for (const QString &item : field.split(separator, Qt::SkipEmptyParts)) {
        const QString trimmed = item.trimmed();
        if (!trimmed.isEmpty())
            items.append(trimmed);
    }
    return items;
}

// Files must stay inside the manifest's folder: no absolute paths, no way up.
bool isInsideFolder(const QString &file)
{
    if (file.isEmpty() || QDir::isAbsolutePath(file) || file.startsWith(QLatin1Char('/')))
        return false;
    // Cleaning resolves "..": "x/../y" becomes "y" and passes, while "x/../../y" becomes "../y"
    // and fails.
    const QString cleaned = QDir::cleanPath(file);
    return cleaned != QLatin1String("..") && !cleaned.startsWith(QLatin1String("../"));
}

bool isValidCategoryPath(const QString &path)
{
    // "Safety//Hazard" and "Safety/" fail, since each has an empty part.
    const QStringList parts = path.split(QLatin1Char('/'));
    return std::all_of(parts.begin(), parts.end(),
                       [](const QString &part) { return !part.trimmed().isEmpty(); });
}

} // namespace

bool ManifestReader::read(QIODevice *device)
{
    m_entries.clear();
    m_error.clear();
    if (!device || !device->isReadable()) {
        m_error = QStringLiteral("The manifest cannot be read");
        return false;
    }
    // One byte over the limit is read so that a larger manifest can be told apart from one exactly
    // at the limit.
    const QByteArray bytes = device->read(MaximumSize + 1);
    if (bytes.size() > MaximumSize) {
        m_error = QStringLiteral("The manifest is larger than %1 bytes").arg(MaximumSize);
        return false;
    }
    const QString text = QString::fromUtf8(bytes);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // Dropping a trailing carriage return accepts CRLF files.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // '#' marks a comment only in the first column; line numbers still count skipped lines,
        // starting at 1.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (!readLine(line, i + 1))
            return false;
    }
    return true;
}

bool ManifestReader::readLine(const QString &line, int lineNumber)
{
    const QStringList fields = line.split(QLatin1Char('\t'));
    // The description field is optional, so a line has 5 or 6 fields.
    if (fields.size() < 5 || fields.size() > 6)
        return fail(lineNumber, QStringLiteral("expected 5 or 6 tab-separated fields"));
    ManifestEntry entry;
    entry.line = lineNumber;
    entry.file = fields.at(0).trimmed();
    entry.name = fields.at(1).trimmed();
    bool typeIsNumber = false;
    // "2" gives type 2; text that is not a number is caught below through typeIsNumber.
    entry.type = fields.at(2).trimmed().toInt(&typeIsNumber);
    entry.categories = splitList(fields.at(3), QLatin1Char(';'));
    entry.tags = splitList(fields.at(4), QLatin1Char(','));
    if (fields.size() == 6)
        entry.description = fields.at(5).trimmed();
    if (!isInsideFolder(entry.file))
        return fail(lineNumber,
                    QStringLiteral("the file must be a path inside the manifest's folder"));
    if (entry.name.isEmpty())
        return fail(lineNumber, QStringLiteral("the name is empty"));
    if (!typeIsNumber || entry.type < 1 || entry.type > 3)
        return fail(lineNumber, QStringLiteral("the type must be 1, 2 or 3"));
    if (entry.categories.isEmpty())
        return fail(lineNumber, QStringLiteral("a symbol needs at least one category"));
    if (!std::all_of(entry.categories.begin(), entry.categories.end(), isValidCategoryPath))
        return fail(lineNumber, QStringLiteral("a category path has an empty part"));
    m_entries.append(entry);
    return true;
}

bool ManifestReader::fail(int lineNumber, const QString &reason)
{
    m_error = QStringLiteral("Manifest line %1: %2").arg(lineNumber).arg(reason);
    m_entries.clear();
    return false;
}
