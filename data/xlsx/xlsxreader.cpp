/*
 * Turns an xlsx package into a Workbook::Book. read() loads the device into memory, opens it as an
 * XlsxPackage and builds a fresh book, which replaces the caller's book only when every step
 * succeeds. readPackage follows the relationships to the workbook part, then reads the sheet list,
 * shared strings, styles and each worksheet in that order, because cells index m_sharedStrings and
 * dates need the book's date1904. Small parts go through QXmlStreamReader, shared strings and
 * worksheets through XmlScanner over UTF-8 bytes.
 */
#include "xlsxreader.h"

#include "xlsxpackage.h"
#include "xmlscanner.h"

#include <QDateTime>
#include <QIODevice>
#include <QXmlStreamReader>

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Row numbers 1 to maxRows and columns A to XFD (16384) are accepted.
constexpr int maxRows = 1048576;
constexpr int maxColumns = 16384;

// Returns the value of the first attribute whose local name matches, so a prefixed r:id is found
// as "id". A missing attribute gives a null view, which matches no text, converts to an empty
// string and reads as 0 through toInt.
QStringView attribute(const QXmlStreamAttributes &attributes, QLatin1String localName)
{
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.name() == localName)
            return attribute.value();
    }
    return QStringView();
}

bool isTrue(QStringView value)
{
    // Exactly "1" or "true"; any other text, including an empty or missing value, is false.
    return value == u"1" || value == u"true";
}

bool isTrue(QByteArrayView value)
{
    return value == "1" || value == "true";
}

QString partDirectory(const QString &partName)
{
    // Keeps everything up to and including the last slash: "xl/workbook.xml" gives "xl/", and a
    // name without a slash gives an empty string.
    return partName.left(partName.lastIndexOf(u'/') + 1);
}

// Resolves a relationship target against the folder of the part that names it.
QString resolveTarget(const QString &directory, const QString &target)
{
    // A leading slash makes the target absolute from the package root; otherwise it is joined to
    // the directory. For directory "xl/worksheets/" and target "../media/a.png" the segments
    // become xl, media, a.png. A ".." at the root is dropped rather than leaving the package, and
    // empty segments from doubled slashes vanish.
    const QString path = target.startsWith(u'/') ? target.mid(1) : directory + target;
    QStringList segments;
    for (const QString &segment : path.split(u'/', Qt::SkipEmptyParts)) {
        if (segment == u"..") {
            if (!segments.isEmpty())
                segments.removeLast();
        } else if (segment != u".") {
            segments.append(segment);
        }
    }
    return segments.join(u'/');
}

QString relationshipsPartName(const QString &partName)
{
    const qsizetype slash = partName.lastIndexOf(u'/');
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; with no slash lastIndexOf gives -1, so
    // "a.xml" gives "_rels/a.xml.rels".
    return partName.left(slash + 1) + QLatin1String("_rels/") + partName.mid(slash + 1)
           + QLatin1String(".rels");
}

// Value of one hexadecimal digit in either letter case, or -1 for any other character.
int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - '0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - 'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - 'A' + 10;
    return -1;
}

// Strings in xlsx write characters that XML cannot hold as "_xHHHH_".
QString decodeEscapes(const QString &text)
{
    // Text without any "_x" is returned as it is.
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An escape takes seven characters, so i + 6 must lie inside the text. "_x0041_" becomes
        // "A" and the loop resumes after its closing underscore; when any of the four digits is
        // not hex, the underscore is copied as plain text and scanning goes on from the next
        // character.
        if (text.at(i) == u'_' && i + 6 < text.size() && text.at(i + 1) == u'x'
            && text.at(i + 6) == u'_') {
            int code = 0;
            bool hex = true;
            for (int k = 2; k < 6 && hex; ++k) {
                const int digit = hexDigit(text.at(i + k));
                hex = digit >= 0;
                code = code * 16 + digit;
            }
            if (hex) {
                result += QChar(char16_t(code));
                i += 6;
                continue;
            }
        }
        result += text.at(i);
    }
    return result;
}

// A whole number written in decimal digits, with XML white space around it allowed.
bool parseInteger(QByteArrayView text, qint64 *value)
{
    // from_chars accepts a leading minus but no plus, so " 12 " gives 12 while "+12", "12a" or an
    // empty text fail; values beyond qint64 report an error and fail too.
    text = text.trimmed();
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, *value);
    return error == std::errc() && stop == end && !text.isEmpty();
}

// A number as the file writes it ("-1.5E+3"); only finite values count.
bool parseNumber(QByteArrayView text, double *value)
{
    text = text.trimmed();
    // from_chars rejects a leading plus, so one is dropped here and "+1.5E+3" reads as 1500.
    // Out-of-range text such as "1e999" fails through the error result, and "inf" or "nan" fail
    // the isfinite test.
    if (text.startsWith('+'))
        text = text.sliced(1);
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, *value);
    return error == std::errc() && stop == end && !text.isEmpty() && std::isfinite(*value);
}

// "B12" gives row 11 and column 1.
bool parseCellReference(QByteArrayView reference, int *row, int *column)
{
    qsizetype letters = 0;
    int parsedColumn = 0;
    // The loop may take a fourth letter so that four-letter columns are seen and refused below.
    // Letters count in bijective base 26: "XFD" is 24*676 + 6*26 + 4 = 16384, the last allowed
    // column, while "XFE" is refused by the maxColumns test.
    for (; letters < reference.size() && letters <= 3; ++letters) {
        const char c = reference.at(letters);
        const int letter = c >= 'A' && c <= 'Z' ? c - 'A' : (c >= 'a' && c <= 'z' ? c - 'a' : -1);
        if (letter < 0)
            break;
        parsedColumn = parsedColumn * 26 + letter + 1;
    }
    // A digit must follow the letters directly; the row part may still end in white space, which
    // parseInteger trims.
    if (letters == 0 || letters > 3 || letters == reference.size()
        || !std::isdigit(static_cast<unsigned char>(reference.at(letters)))) {
        return false;
    }
    qint64 parsedRow = 0;
    if (!parseInteger(reference.sliced(letters), &parsedRow) || parsedRow < 1 || parsedRow > maxRows
        || parsedColumn > maxColumns) {
        return false;
    }
    *row = int(parsedRow) - 1;
    *column = parsedColumn - 1;
    return true;
}

int errorCode(QStringView text)
{
    // Maps the error text of a cell to the numeric code the workbook model stores; text not in the
    // list gives -1.
    static const QList<std::pair<QLatin1String, int>> codes
        = {{QLatin1String("#NULL!"), 0},   {QLatin1String("#DIV/0!"), 7},
           {QLatin1String("#VALUE!"), 15}, {QLatin1String("#REF!"), 23},
           {QLatin1String("#NAME?"), 29},  {QLatin1String("#NUM!"), 36},
           {QLatin1String("#N/A"), 42},    {QLatin1String("#GETTING_DATA"), 43}};
    for (const auto &[name, code] : codes) {
        if (text == name)
            return code;
    }
    return -1;
}

// Missing or unknown values give General, and "centerContinuous" is stored as Merge.
Workbook::HorizontalAlignment horizontalAlignment(QStringView value)
{
    using Workbook::HorizontalAlignment;
    if (value == u"left")
        return HorizontalAlignment::Left;
    if (value == u"center")
        return HorizontalAlignment::Center;
    if (value == u"right")
        return HorizontalAlignment::Right;
    if (value == u"fill")
        return HorizontalAlignment::Fill;
    if (value == u"justify")
        return HorizontalAlignment::Justify;
    if (value == u"centerContinuous")
        return HorizontalAlignment::Merge;
    if (value == u"distributed")
        return HorizontalAlignment::Distributed;
    return HorizontalAlignment::General;
}

// Missing or unknown values give Bottom.
Workbook::VerticalAlignment verticalAlignment(QStringView value)
{
    using Workbook::VerticalAlignment;
    if (value == u"top")
        return VerticalAlignment::Top;
    if (value == u"center")
        return VerticalAlignment::Center;
    if (value == u"justify")
        return VerticalAlignment::Justify;
    if (value == u"distributed")
        return VerticalAlignment::Distributed;
    return VerticalAlignment::Bottom;
}

// The text of a shared or inline string: plain, or the runs of rich text. Phonetic guides are
// not part of the shown text.
bool readStringItem(XmlScanner &xml, QString *text)
{
    QByteArray bytes;
    // Reads the t elements directly under the item and those inside each r run; anything else,
    // such as run properties or phonetic runs, is skipped whole. Escapes are decoded once, after
    // the loop, and the loop ends at the item's end tag so the caller resumes after it.
    while (xml.readNextStartElement()) {
        if (xml.name() == "t") {
            if (!xml.readElementText(&bytes))
                return false;
        } else if (xml.name() == "r") {
            while (xml.readNextStartElement()) {
                if (xml.name() == "t") {
                    if (!xml.readElementText(&bytes))
                        return false;
                } else {
                    xml.skipCurrentElement();
                }
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    *text = decodeEscapes(QString::fromUtf8(bytes));
    return !xml.hasError();
}

// A date written as ISO 8601 text becomes the serial number of the book's date system.
bool serialFromIsoDate(const QString &text, bool date1904, double *serial)
{
    const QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dateTime.isValid())
        return false;
    const QDate date = dateTime.date();
    qint64 days;
    // In the 1904 system 1904-01-01 is day 0. In the 1900 system, dates before March 1900 count
    // from 1899-12-31 and later ones from 1899-12-30, so 1900-02-28 is 59 and 1900-03-01 is 61,
    // leaving serial 60 unused. The time of day adds a fraction: 12:00 adds 0.5.
    if (date1904)
        days = QDate(1904, 1, 1).daysTo(date);
    else if (date < QDate(1900, 3, 1))
        days = QDate(1899, 12, 31).daysTo(date);
    else
        days = QDate(1899, 12, 30).daysTo(date);
    *serial = double(days) + dateTime.time().msecsSinceStartOfDay() / 86400000.0;
    return true;
}

} // namespace

XlsxReader::XlsxReader(QIODevice *device)
    : m_device(device)
{}

QString XlsxReader::errorString() const
{
    return m_errorString;
}

bool XlsxReader::fail(const QString &message)
{
    m_errorString = message;
    return false;
}

// Both overloads give the same message with the parser's line and error text.
bool XlsxReader::failXml(const QXmlStreamReader &xml, const QString &partName)
{
    return fail(tr("The workbook part \"%1\" is not valid XML (line %2: %3).")
                    .arg(partName)
                    .arg(xml.lineNumber())
                    .arg(xml.errorString()));
}

bool XlsxReader::failXml(const XmlScanner &xml, const QString &partName)
{
    return fail(tr("The workbook part \"%1\" is not valid XML (line %2: %3).")
                    .arg(partName)
                    .arg(xml.lineNumber())
                    .arg(xml.errorString()));
}

bool XlsxReader::failEncoding(const QString &partName)
{
    return fail(tr("The workbook part \"%1\" is written in an unknown encoding.").arg(partName));
}

bool XlsxReader::read(Workbook::Book *book)
{
    // Shared strings and the cell count are filled across a whole read, so they are reset for each
    // one.
    m_errorString.clear();
    m_sharedStrings.clear();
    m_cellCount = 0;
    if (!m_device || !m_device->isReadable())
        return fail(tr("The workbook cannot be read."));
    QByteArray data;
    if (!readDevice(&data))
        return false;

    // package is declared after data, so it is destroyed first; it reads from data's bytes while
    // it is open.
    XlsxPackage package;
    if (!package.open(data))
        return fail(package.errorString());
    // The book is built apart and moved in only on success, so a failing read leaves the caller's
    // book untouched.
    Workbook::Book result;
    if (!readPackage(&package, &result))
        return false;
    *book = std::move(result);
    return true;
}

// Reads the whole file; a stream of unknown size is read in pieces, so that the size limit
// never becomes an allocation.
bool XlsxReader::readDevice(QByteArray *data)
{
    // For a device of known size only the bytes from the current position are read, and a short
    // read fails.
    if (!m_device->isSequential()) {
        const qint64 size = m_device->size() - m_device->pos();
        if (size > maxFileSize)
            return fail(tr("The workbook file is too large."));
        *data = m_device->read(size);
        if (data->size() != size)
            return fail(tr("The workbook file cannot be read."));
        return true;
    }
    for (;;) {
        const QByteArray piece = m_device->read(64 * 1024);
        if (piece.isEmpty())
            break;
        // The limit is tested before each append, so data never grows past maxFileSize.
        if (data->size() + piece.size() > maxFileSize)
            return fail(tr("The workbook file is too large."));
        data->append(piece);
    }
    return true;
}

bool XlsxReader::readPackage(XlsxPackage *package, Workbook::Book *book)
{
    // The workbook's own relationships give the shared strings and styles parts; readWorkbook
    // reads them again to match sheet ids.
    const QString workbookPart = workbookPartName(package);
    QHash<QString, QString> targets;
    if (!readRelationships(package, relationshipsPartName(workbookPart), &targets))
        return false;
    QList<SheetEntry> sheets;
    if (!readWorkbook(package, workbookPart, book, &sheets))
        return false;

    const QString directory = partDirectory(workbookPart);
    // A missing relationship falls back to the usual name beside the workbook part, and a part
    // absent from the package is skipped.
    const QString sharedStringsPart = targets.value(QStringLiteral("sharedStrings"),
                                                    directory + QLatin1String("sharedStrings.xml"));
    QByteArray xml;
    if (package->contains(sharedStringsPart)) {
        // Shared strings must be read before any worksheet, since readCell looks up cells of type
        // s in m_sharedStrings. The buffer xml is reused for each part.
        if (!readXmlPart(package, sharedStringsPart, &xml) || !readSharedStrings(xml))
            return false;
    }
    const QString stylesPart
        = targets.value(QStringLiteral("styles"), directory + QLatin1String("styles.xml"));
    if (package->contains(stylesPart)) {
        if (!readXmlPart(package, stylesPart, &xml) || !readStyles(xml, book))
            return false;
    }
    for (const SheetEntry &entry : std::as_const(sheets)) {
        Workbook::Sheet sheet;
        sheet.name = entry.name;
        // A sheet whose relationship id matched no target has an empty part name and is kept as an
        // empty sheet under its name.
        if (!entry.partName.isEmpty()) {
            if (!readXmlPart(package, entry.partName, &xml)
                || !readWorksheet(xml, book->date1904, &sheet)) {
                return false;
            }
        }
        book->sheets.append(std::move(sheet));
    }
    // An activeTab that is negative or past the last sheet falls back to the first sheet.
    if (book->activeSheet < 0 || book->activeSheet >= book->sheets.size())
        book->activeSheet = 0;
    return true;
}

bool XlsxReader::readXmlPart(XlsxPackage *package, const QString &partName, QByteArray *contents)
{
    // On failure the package's message is copied into m_errorString, so callers only need to
    // return false.
    return package->readPart(partName, contents) || fail(package->errorString());
}

// The package relationships name the workbook part; most files keep it at the usual place.
QString XlsxReader::workbookPartName(XlsxPackage *package)
{
    QHash<QString, QString> targets;
    // If the root relationships are missing, unreadable or point at a part not in the package, the
    // usual name is used.
    if (package->contains(QStringLiteral("_rels/.rels"))
        && readRelationships(package, QStringLiteral("_rels/.rels"), &targets)) {
        const QString target = targets.value(QStringLiteral("officeDocument"));
        if (!target.isEmpty() && package->contains(target))
            return target;
    }
    return QStringLiteral("xl/workbook.xml");
}

// Collects the targets of a relationships part, keyed both by relationship id and by the last
// word of the relationship type ("styles", "sharedStrings", "officeDocument").
bool XlsxReader::readRelationships(XlsxPackage *package, const QString &partName,
                                   QHash<QString, QString> *targets)
{
    // A missing relationships part is not an error; it just adds no targets.
    if (!package->contains(partName))
        return true;
    QByteArray contents;
    if (!readXmlPart(package, partName, &contents))
        return false;
    // Targets are relative to the folder of the part the relationships describe:
    // "xl/_rels/workbook.xml.rels" gives "xl/", and "_rels/.rels" gives the root.
    const QString directory
        = partDirectory(partName.left(partName.indexOf(QLatin1String("_rels/"))));
    QXmlStreamReader xml(contents);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        // External targets point outside the package and are not resolved.
        if (attribute(attributes, QLatin1String("TargetMode")) == u"External")
            continue;
        const QString target
            = resolveTarget(directory, attribute(attributes, QLatin1String("Target")).toString());
        const QStringView type = attribute(attributes, QLatin1String("Type"));
        targets->insert(attribute(attributes, QLatin1String("Id")).toString(), target);
        // For a type ending in "/styles" the key is "styles"; a later relationship of the same
        // type replaces the earlier target under that key.
        targets->insert(type.mid(type.lastIndexOf(u'/') + 1).toString(), target);
    }
    return !xml.hasError() || failXml(xml, partName);
}

bool XlsxReader::readWorkbook(XlsxPackage *package, const QString &partName, Workbook::Book *book,
                              QList<SheetEntry> *sheets)
{
    QHash<QString, QString> targets;
    if (!readRelationships(package, relationshipsPartName(partName), &targets))
        return false;
    QByteArray contents;
    if (!readXmlPart(package, partName, &contents))
        return false;
    bool activeSheetSeen = false;
    QXmlStreamReader xml(contents);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"workbookPr") {
            book->date1904 = isTrue(attribute(attributes, QLatin1String("date1904")));
        } else if (xml.name() == u"workbookView" && !activeSheetSeen) {
            activeSheetSeen = true;
            book->activeSheet = attribute(attributes, QLatin1String("activeTab")).toInt();
        } else if (xml.name() == u"sheet") {
            // The sheet's r:id, matched by its local name, finds its part; an unknown id gives an
            // empty part name. Sheets keep the order of the workbook part.
            const QString id = attribute(attributes, QLatin1String("id")).toString();
            sheets->append(
                {attribute(attributes, QLatin1String("name")).toString(), targets.value(id)});
        }
    }
    return !xml.hasError() || failXml(xml, partName);
}

bool XlsxReader::readSharedStrings(QByteArray &contents)
{
    // toUtf8 works on the bytes themselves, which is why contents is taken by non-const reference;
    // false means the encoding is not known.
    if (!XmlScanner::toUtf8(&contents))
        return failEncoding(QStringLiteral("sharedStrings"));
    XmlScanner xml(contents);
    while (!xml.atEnd()) {
        if (xml.readNext() != XmlScanner::Token::StartElement || xml.name() != "si")
            continue;
        QString text;
        // On a scanner error the loop stops and the error is reported below.
        if (!readStringItem(xml, &text))
            break;
        m_sharedStrings.append(text);
    }
    return !xml.hasError() || failXml(xml, QStringLiteral("sharedStrings"));
}

bool XlsxReader::readStyles(const QByteArray &contents, Workbook::Book *book)
{
    QXmlStreamReader xml(contents);
    bool inCellFormats = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // The end of cellXfs is handled before the start test, so xf elements of cellStyleXfs or
        // other lists never become cell formats.
        if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs")
            inCellFormats = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"numFmt") {
            bool ok = false;
            const int id = attribute(attributes, QLatin1String("numFmtId")).toInt(&ok);
            // Ids up to lastBuiltInNumberFormat name built-in formats and are not recorded; a
            // missing or non-numeric id is ignored.
            if (ok && id > Workbook::Book::lastBuiltInNumberFormat)
                book->customNumberFormats.insert(
                    id, attribute(attributes, QLatin1String("formatCode")).toString());
        } else if (xml.name() == u"cellXfs") {
            inCellFormats = true;
        } else if (inCellFormats && xml.name() == u"xf") {
            Workbook::CellFormat format;
            // Each xf becomes one entry of book->formats in file order, so a cell's s index points
            // at it; a missing numFmtId gives 0.
            format.numberFormatId = attribute(attributes, QLatin1String("numFmtId")).toInt();
            book->formats.append(format);
        } else if (inCellFormats && xml.name() == u"alignment" && !book->formats.isEmpty()) {
            Workbook::CellFormat &format = book->formats.last();
            format.horizontalAlignment
                = horizontalAlignment(attribute(attributes, QLatin1String("horizontal")));
            format.verticalAlignment
                = verticalAlignment(attribute(attributes, QLatin1String("vertical")));
        }
    }
    return !xml.hasError() || failXml(xml, QStringLiteral("styles"));
}

bool XlsxReader::readWorksheet(QByteArray &contents, bool date1904, Workbook::Sheet *sheet)
{
    if (!XmlScanner::toUtf8(&contents))
        return failEncoding(sheet->name);
    XmlScanner xml(contents);
    // row starts at -1, so a first row without r becomes row 0; cells before any row element also
    // go to row 0.
    int row = -1;
    int column = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != XmlScanner::Token::StartElement)
            continue;
        if (xml.name() == "c") {
            // readCell writes back the column after the cell, so the next cell without r follows
            // it.
            if (!readCell(xml, std::max(row, 0), column, date1904, sheet, &column))
                return false;
        } else if (xml.name() == "row") {
            const QByteArrayView number = xml.attribute("r");
            qint64 parsed = 0;
            if (!number.isNull()
                && (!parseInteger(number, &parsed) || parsed < 1 || parsed > maxRows))
                return fail(
                    tr("The worksheet of \"%1\" has an invalid row number.").arg(sheet->name));
            // A row without r follows the previous one: after <row r="3"> (index 2) it gets index
            // 3. Each row restarts the column count at 0.
            row = number.isNull() ? row + 1 : int(parsed) - 1;
            column = 0;
        } else if (xml.name() == "dimension") {
            // The part's size is passed so the reservation stays within what the part could hold.
            reserveCells(xml.attribute("ref"), contents.size(), sheet);
        }
    }
    if (xml.hasError())
        return failXml(xml, sheet->name);
    // Called once, after every cell of the sheet is stored.
    sheet->finishCells();
    return true;
}

// The used range the file declares saves growing the cell list while cells are stored. It is
// only a hint: no more is reserved than the part's size allows cells for, nor more than a
// workbook may hold, so a false range costs nothing.
void XlsxReader::reserveCells(QByteArrayView range, qsizetype partSize, Workbook::Sheet *sheet)
{
    const qsizetype colon = range.indexOf(':');
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;
    // Only a range of two valid references is used; a single reference such as "A1" reserves
    // nothing.
    if (colon < 0 || !parseCellReference(range.first(colon), &firstRow, &firstColumn)
        || !parseCellReference(range.sliced(colon + 1), &lastRow, &lastColumn)) {
        return;
    }
    constexpr qsizetype smallestCellXml = 15; // <c><v>1</v></c>
    // abs allows the corners in either order. For "A1:C10" the declared count is 10 * 3 = 30; a
    // part of 300 bytes allows 300 / 15 = 20, so 20 cells are reserved. The product fits qint64
    // even for a full sheet.
    const qint64 declared
        = qint64(std::abs(lastRow - firstRow) + 1) * (std::abs(lastColumn - firstColumn) + 1);
    sheet->reserveCells(
        qsizetype(std::min<qint64>({declared, partSize / smallestCellXml, maxCellCount})));
}

bool XlsxReader::readCell(XmlScanner &xml, int defaultRow, int defaultColumn, bool date1904,
                          Workbook::Sheet *sheet, int *column)
{
    const QByteArrayView reference = xml.attribute("r");
    int row = defaultRow;
    int cellColumn = defaultColumn;
    if (!reference.isNull() && !parseCellReference(reference, &row, &cellColumn))
        return fail(tr("The worksheet of \"%1\" has an invalid cell reference.").arg(sheet->name));
    if (cellColumn >= maxColumns)
        return fail(tr("The worksheet of \"%1\" has too many columns.").arg(sheet->name));
    // m_cellCount runs over all sheets of the workbook, so the limit holds for the whole book.
    if (++m_cellCount > maxCellCount)
        return fail(tr("The workbook holds too many cells."));
    *column = cellColumn + 1;

    Workbook::Cell cell;
    qint64 formatIndex = 0;
    // A missing, negative or non-numeric s keeps the cell's default format index.
    if (parseInteger(xml.attribute("s"), &formatIndex) && formatIndex >= 0
        && formatIndex <= std::numeric_limits<int>::max()) {
        cell.formatIndex = int(formatIndex);
    }
    // Attribute values are views into the part, which outlives the cell.
    const QByteArrayView type = xml.attribute("t");
    m_value.resize(0);
    bool hasValue = false;
    QString inlineText;
    bool hasInlineText = false;
    while (xml.readNextStartElement()) {
        if (xml.name() == "v") {
            // With more than one v element, the last one wins.
            m_value.resize(0);
            if (!xml.readElementText(&m_value))
                return failXml(xml, sheet->name);
            hasValue = true;
        } else if (xml.name() == "is") {
            if (!readStringItem(xml, &inlineText))
                return failXml(xml, sheet->name);
            hasInlineText = true;
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError())
        return failXml(xml, sheet->name);

    auto invalid = [&] {
        return fail(tr("The worksheet of \"%1\" has an invalid value in cell %2.")
                        .arg(sheet->name, QString::fromLatin1(reference)));
    };
    // An is element makes the cell a string whatever its t says; a cell with t="inlineStr" but no
    // is takes its text from v.
    if (type == "inlineStr" || hasInlineText) {
        cell.type = Workbook::CellType::String;
        cell.text = hasInlineText ? inlineText : decodeEscapes(QString::fromUtf8(m_value));
    } else if (!hasValue) {
        cell.type = Workbook::CellType::Blank;
    } else if (type == "s") {
        qint64 index = 0;
        // The index must lie within the strings read from the shared strings part; a workbook
        // without that part has none, so every s cell is then invalid.
        if (!parseInteger(m_value, &index) || index < 0 || index >= m_sharedStrings.size())
            return invalid();
        cell.type = Workbook::CellType::String;
        cell.text = m_sharedStrings.at(index);
    } else if (type == "str") {
        cell.type = Workbook::CellType::String;
        cell.text = decodeEscapes(QString::fromUtf8(m_value));
    } else if (type == "b") {
        cell.type = Workbook::CellType::Boolean;
        cell.boolean = isTrue(m_value);
    } else if (type == "e") {
        const QString text = QString::fromUtf8(m_value);
        const int code = errorCode(text);
        // Errors that older formats have no code for are shown by their own text.
        cell.type = code >= 0 ? Workbook::CellType::Error : Workbook::CellType::String;
        cell.errorCode = code >= 0 ? code : 255;
        cell.text = code >= 0 ? QString() : text;
    } else if (type == "d") {
        cell.type = Workbook::CellType::Number;
        if (!serialFromIsoDate(QString::fromUtf8(m_value), date1904, &cell.number))
            return invalid();
    } else {
        // Any other or missing type is read as a number; empty or non-numeric text is an error.
        cell.type = Workbook::CellType::Number;
        if (!parseNumber(m_value, &cell.number))
            return invalid();
    }
    // The position comes from r, or from the row and column counts when r is missing.
    sheet->setCell(row, cellColumn, cell);
    return true;
}
