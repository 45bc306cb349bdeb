// Measures how fast the table models open their files: a generated CSV file of about 100 MB
// (index speed and the memory the index takes) and a generated xlsx workbook of 200,000 cells.
#include "zipparts.h"

#include "data/csv/csvtablemodel.h"
#include "data/tables/xltablemodel.h"

#include "measurement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

using Benchmarking::peakResidentKilobytes;

namespace {

// Decimal megabytes. Writing stops at the first block that reaches it, so the file can exceed it
// by up to one block.
constexpr qint64 csvTargetSize = 100 * 1000 * 1000;
// 20,000 rows of 10 columns give the 200,000 cells. Column letters are made as 'A' plus the
// column, which covers at most 26 columns.
constexpr int xlsxRows = 20000;
constexpr int xlsxColumns = 10;

// Processor time of all the process's threads, in milliseconds. The zero-initialised timespec
// gives 0 if nothing is filled in.
qint64 processCpuMilliseconds()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

// Rows are written in blocks of 10,000, and `rows` keeps counting across blocks, so the first
// field numbers every row once. Each row has five fields, and the third is quoted with a comma
// inside it, so the index and parser must honour quotes.
bool writeCsv(const QString &path, qint64 *rows, qint64 *bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block;
    *rows = 0;
    *bytes = 0;
    while (*bytes < csvTargetSize) {
        block.clear();
        for (int i = 0; i < 10000; ++i, ++*rows) {
            block += QByteArray::number(*rows) + ",item " + QByteArray::number(*rows % 977)
                     + ",\"quoted, with comma\"," + QByteArray::number(*rows * 0.25, 'f', 2)
                     + ",Grüße\n";
        }
        // A short write counts as failure, so `bytes` only ever counts data that was fully
        // written.
        if (file.write(block) != block.size())
            return false;
        *bytes += block.size();
    }
    return true;
}

// Builds the worksheet, shared strings and styles in memory. Column A holds shared-string indexes
// row % 100, which the 100 strings built below must cover. The last column uses style index 3 with
// the values 40000 + row. The middle columns cycle through styles 0 to 2 with row × column × 1.25:
// row 2, column 3 gives "D2" with style 0 and value 7.5.
QByteArray workbookOfCells()
{
    QByteArray rows;
    for (int row = 1; row <= xlsxRows; ++row) {
        rows += "<row r=\"" + QByteArray::number(row) + "\">";
        for (int column = 0; column < xlsxColumns; ++column) {
            const QByteArray reference
                = QByteArray(1, char('A' + column)) + QByteArray::number(row);
            if (column == 0)
                rows += "<c r=\"" + reference + "\" t=\"s\"><v>" + QByteArray::number(row % 100)
                        + "</v></c>";
            else if (column == xlsxColumns - 1)
                rows += "<c r=\"" + reference + "\" s=\"3\"><v>" + QByteArray::number(40000 + row)
                        + "</v></c>";
            else
                rows += "<c r=\"" + reference + "\" s=\"" + QByteArray::number(column % 3)
                        + "\"><v>" + QByteArray::number(row * column * 1.25) + "</v></c>";
        }
        rows += "</row>";
    }
    QByteArray strings
        = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    // Exactly 100 entries, indexes 0 to 99, matching the row % 100 in column A.
    for (int i = 0; i < 100; ++i)
        strings += "<si><t>label " + QByteArray::number(i) + "</t></si>";
    strings += "</sst>";
    const QByteArray styles
        = "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
          "<numFmts><numFmt numFmtId=\"164\" formatCode=\"#,##0.00;(#,##0.00)\"/></numFmts>"
          "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"4\"/><xf numFmtId=\"164\"/>"
          "<xf numFmtId=\"14\"/></cellXfs>"
          "</styleSheet>";
    const QByteArray main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    // The dimension names the whole grid, here "A1:J20000".
    const QByteArray worksheet
        = "<worksheet " + main
          + "><dimension ref=\"A1:" + QByteArray(1, char('A' + xlsxColumns - 1))
          + QByteArray::number(xlsxRows) + "\"/><sheetData>" + rows + "</sheetData></worksheet>";
    // The package parts that other spreadsheet programs insist on, so they can be timed on it.
    const QByteArray contentTypes
        = "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" "
          "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
          "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
          "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
          "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
          "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
          "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
          "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
          "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/></Types>";
    const QByteArray packageRelationships
        = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
          "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
          "officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
          "</Relationships>";
    // The parts are handed over by their package paths, with an empty byte array as the first
    // argument.
    return xlsxPackage({QByteArray()}, {{"[Content_Types].xml", contentTypes},
                                        {"_rels/.rels", packageRelationships},
                                        {"xl/worksheets/sheet1.xml", worksheet},
                                        {"xl/sharedStrings.xml", strings},
                                        {"xl/styles.xml", styles}});
}

void benchmarkCsv(const QTemporaryDir &dir)
{
    // The file goes in the temporary folder and is removed along with it.
    const QString path = dir.filePath(QStringLiteral("large.csv"));
    qint64 rows = 0;
    qint64 bytes = 0;
    if (!writeCsv(path, &rows, &bytes)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return;
    }
    // Sampled after the file is written, so the difference covers opening and indexing only.
    const long residentBefore = peakResidentKilobytes();
    CsvTableModel model;
    QElapsedTimer timer;
    timer.start();
    const bool ok = model.open(path);
    // The floor of 1 ms keeps the rate finite. Bytes over thousands over milliseconds is MB/s:
    // 100,000,000 bytes in 500 ms prints 200 MB/s.
    const qint64 elapsed = std::max<qint64>(timer.elapsed(), 1);
    const long residentAfter = peakResidentKilobytes();
    std::printf("csv: %s, %lld bytes, %lld rows, opened and indexed in %lld ms = %.0f MB/s\n",
                ok ? "ok" : "FAILED", bytes, rows, elapsed, bytes / 1e3 / double(elapsed));
    std::printf("csv: peak memory grew by %ld kB while indexing (%.1f bytes per row; the file "
                "is %lld kB)\n",
                residentAfter - residentBefore,
                (residentAfter - residentBefore) * 1024.0 / double(rows), bytes / 1024);
    timer.restart();
    QString last;
    // Every 997th row is read from column 1, so no two requests share the model's cached row and
    // each one goes back to the file. Keeping the last text gives the reads a use.
    for (int row = 0; row < model.rowCount(); row += 997)
        last = model.index(row, 1).data().toString();
    std::printf("csv: %d scattered rows parsed in %lld ms\n", model.rowCount() / 997 + 1,
                timer.elapsed());
}

// Used both by the benchmark and by "--write-xlsx", which writes the workbook without timing
// anything.
bool writeWorkbook(const QString &path)
{
    QFile file(path);
    const QByteArray bytes = workbookOfCells();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

void benchmarkXlsx(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("cells.xlsx"));
    if (!writeWorkbook(path))
        return;
    const qint64 packedSize = QFileInfo(path).size();
    // The machine is shared: the best of a few runs shows the cost of the code itself.
    XlTableModel model(true);
    QElapsedTimer timer;
    bool ok = true;
    QList<qint64> times;
    QList<qint64> cpuTimes;
    for (int run = 0; run < 5; ++run) {
        const qint64 cpuStart = processCpuMilliseconds();
        timer.start();
        // The model is opened first, so all five runs open it even after a failure. `ok` ends
        // false if any run failed.
        ok = model.open(path) && ok;
        times.append(timer.elapsed());
        cpuTimes.append(processCpuMilliseconds() - cpuStart);
    }
    // Sorting makes first() the best and at(2) the median of the five. The two lists are sorted
    // separately, so the best processor time can come from a different run than the best wall
    // time.
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    std::printf("xlsx: %s, %d cells, %lld bytes packed, opened in %lld ms (best of 5; median "
                "%lld ms; processor time %lld ms)\n",
                ok ? "ok" : "FAILED", model.rowCount() * model.columnCount(), packedSize,
                times.first(), times.at(2), cpuTimes.first());
    timer.restart();
    qint64 characters = 0;
    // Asks for every cell's display text, and the character total keeps the formatting from being
    // unused.
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column)
            characters += model.index(row, column).data().toString().size();
    }
    std::printf("xlsx: all display texts (%lld characters) formatted in %lld ms\n", characters,
                timer.elapsed());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // "--write-xlsx PATH" only writes the workbook, so that other programs can be timed on it;
    // "csv" or "xlsx" runs one benchmark alone. After the large CSV file the allocator's state
    // makes the workbook take several times the processor time, so its figures come from a
    // process of its own.
    const QStringList arguments = application.arguments();
    // Only exactly two arguments after the program name select this mode.
    if (arguments.size() == 3 && arguments.at(1) == u"--write-xlsx")
        return writeWorkbook(arguments.at(2)) ? 0 : 1;
    // Empty without an argument, which runs both benchmarks. Any other word runs neither and still
    // exits 0.
    const QString only = arguments.value(1);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    if (only.isEmpty() || only == u"csv")
        benchmarkCsv(dir);
    if (only.isEmpty() || only == u"xlsx")
        benchmarkXlsx(dir);
    return 0;
}
