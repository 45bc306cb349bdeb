/*
 * End-to-end tests of poster printing and export against the emulated printers of PrintFixture.
 * Each test builds a poster tab and prints or exports it through PrintCommands, printPoster or
 * PosterPrinter. It then reads back the journal's job, band, end and message events, the spool
 * folder and any output file. Dialog answers come from the fixture's script and must be queued
 * before the call that shows the dialog. The helpers turn job events into comparable strings and
 * rectangles, and CancelAfter is a progress object that cancels after a set number of bands.
 */
#include "printfixture.h"

#include "print/posterprinter.h"
#include "print/printcommands.h"
#include "print/printer.h"
#include "print/printprogress.h"
#include "print/spool/printerconnection.h"

#include "app/config.h"
#include "app/displayviewtabwidget.h"
#include "app/mainwindow.h"
#include "app/tab.h"
#include "document/scene.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QtTest>

namespace {

// Poster sizes are in millimetres: narrow is the narrow roll's width, 23.375 in, and wide is 36
// in.
const double narrow = 593.725;
const double wide = 914.4;
const double inch = 25.4;

// "copy/strip/section WIDTHxHEIGHT paper=WIDTHxLENGTH more|last", one per job.
QStringList jobSummaries(const QList<QJsonObject> &jobs)
{
    QStringList summaries;
    for (const QJsonObject &job : jobs) {
        summaries.append(QStringLiteral("%1/%2/%3 %4x%5 paper=%6x%7 %8")
                             .arg(job.value(QLatin1String("copy")).toInt())
                             .arg(job.value(QLatin1String("strip")).toInt())
                             .arg(job.value(QLatin1String("section")).toInt())
                             .arg(job.value(QLatin1String("pixelWidth")).toInt())
                             .arg(job.value(QLatin1String("pixelHeight")).toInt())
                             .arg(job.value(QLatin1String("paperWidth")).toInt())
                             .arg(job.value(QLatin1String("paperLength")).toInt())
                             .arg(job.value(QLatin1String("more")).toBool()
                                      ? QLatin1String("more")
                                      : QLatin1String("last")));
    }
    return summaries;
}

QRectF sourceOf(const QJsonObject &job)
{
    const QJsonArray source = job.value(QLatin1String("source")).toArray();
    return QRectF(source.at(0).toDouble(), source.at(1).toDouble(), source.at(2).toDouble(),
                  source.at(3).toDouble());
}

bool near(const QRectF &a, const QRectF &b)
{
    // Each edge has a fixed 1e-6 tolerance, so rectangles built from inch multiples compare equal
    // despite floating rounding.
    return std::fabs(a.x() - b.x()) < 1e-6 && std::fabs(a.y() - b.y()) < 1e-6
           && std::fabs(a.width() - b.width()) < 1e-6 && std::fabs(a.height() - b.height()) < 1e-6;
}

// Cancels once a number of bands has been sent.
class CancelAfter : public PrintProgress
{
public:
    explicit CancelAfter(int bands)
        : m_left(bands)
    {}
    void start(int) override {}
    // Decrements before testing: with 2, the first advance returns true and the second false, so
    // the print stops at the second band.
    bool advance() override { return --m_left > 0; }
    void finish() override {}

private:
    int m_left;
};

} // namespace

// Prints through the emulated printers and checks what reached them through the journal: jobs,
// page sizes, settings, flags, bands and page checksums, boxes and files.
class tst_PrintPoster : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void vexaGeometry_data();
    void vexaGeometry();
    void printToFileKeepsOnlyRecordsOfEverySection();
    void bandsDoNotChangeThePage();
    void scaledPrint_data();
    void scaledPrint();
    void failureAbortsTheJobAndIsReported_data();
    void failureAbortsTheJobAndIsReported();
    void cancelStopsThePrint();
    void settingsBlock_data();
    void settingsBlock();
    void setupDialogChoosesPrinterCopiesAndFile();
    void noVexaDriverDisablesPrinting();
    void exportWritesVffOnce();
    void exportRefusesAndKeepsOldFile_data();
    void exportRefusesAndKeepsOldFile();
    void mainWindowCommandsPrint();
};

void tst_PrintPoster::vexaGeometry_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("paperWidth");
    QTest::addColumn<bool>("banner");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QStringList>("jobs");
    QTest::addColumn<QList<int>>("cutLines"); // per strip, -1 none; allow one pixel either way
    QTest::addColumn<QRectF>("lastSource");
    QTest::addColumn<int>("questions");

    // A full 36 x 12 in job in tenths of a millimetre, the paper of every full wide-roll section
    // below.
    const QString sheet = QStringLiteral("paper=9144x3048");
    // With 1 in margins a 22 in tall poster has 20 in to print, two 10 in sections of 3000 rows;
    // the last source starts at 11 in, the margin plus the first section.
    QTest::newRow("17x22 cut, portrait")
        << QSizeF(17 * inch, 22 * inch) << 0 << narrow << false << 1
        << QStringList{"0/0/0 4800x3000 paper=5938x3048 more",
                       "0/0/1 4800x3000 paper=5938x3048 last"}
        << QList<int>{4798} << QRectF(inch, 11 * inch, 15 * inch, 10 * inch) << 0;
    // The landscape poster is turned, so the sections run along its 22 in width; the last one is
    // its left end, with a source 10 in wide and 15 in tall.
    QTest::newRow("17x22 cut, landscape, rotated")
        << QSizeF(22 * inch, 17 * inch) << 1 << narrow << false << 1
        << QStringList{"0/0/0 4800x3000 paper=5938x3048 more",
                       "0/0/1 4800x3000 paper=5938x3048 last"}
        << QList<int>{4798} << QRectF(inch, inch, 10 * inch, 15 * inch) << 0;
    // 46 in of height make four full sections and a 6 in remainder: 1800 rows on 8 in of paper,
    // 2032 tenths, the rows plus 2 in, as 3000 rows sit on 12 in.
    QTest::newRow("36x48 single sheet")
        << QSizeF(36 * inch, 48 * inch) << 0 << wide << false << 1
        << QStringList{"0/0/0 10200x3000 " + sheet + " more", "0/0/1 10200x3000 " + sheet + " more",
                       "0/0/2 10200x3000 " + sheet + " more", "0/0/3 10200x3000 " + sheet + " more",
                       "0/0/4 10200x1800 paper=9144x2032 last"}
        << QList<int>{-1} << QRectF(inch, 41 * inch, 34 * inch, 6 * inch) << 0;
    // 42.75 in of width splits into two strips of 21.375 in, which is 6412.5 pixels rounded to
    // 6413. The first strip has a cut line near its right edge and the second none.
    QTest::newRow("44.75 in, two strips on the narrow roll")
        << QSizeF(44.75 * inch, 22 * inch) << 0 << narrow << false << 1
        << QStringList{"0/0/0 6413x3000 paper=5938x3048 more",
                       "0/0/1 6413x3000 paper=5938x3048 last",
                       "0/1/0 6413x3000 paper=5938x3048 more",
                       "0/1/1 6413x3000 paper=5938x3048 last"}
        << QList<int>{6410, -1} << QRectF(22.375 * inch, 11 * inch, 21.375 * inch, 10 * inch) << 0;
    // 68 in of width is exactly two 34 in strips of 10200 pixels, each one 10 in section, so every
    // job is its strip's last.
    QTest::newRow("70 in, two strips on the wide roll")
        << QSizeF(70 * inch, 12 * inch) << 0 << wide << false << 1
        << QStringList{"0/0/0 10200x3000 " + sheet + " last", "0/1/0 10200x3000 " + sheet + " last"}
        << QList<int>{10198, -1} << QRectF(35 * inch, inch, 34 * inch, 10 * inch) << 0;
    // 25.4 + 3 x 863.6 lands on W - 25.4 only up to rounding: exactly three strips.
    QTest::newRow("104 in, three strips")
        << QSizeF(104 * inch, 12 * inch) << 0 << wide << false << 1
        << QStringList{"0/0/0 10200x3000 " + sheet + " last", "0/1/0 10200x3000 " + sheet + " last",
                       "0/2/0 10200x3000 " + sheet + " last"}
        << QList<int>{10198, 10198, -1} << QRectF(69 * inch, inch, 34 * inch, 10 * inch) << 1;
    // 118 in of banner length: eleven 10 in sections, then an 8 in one of 2400 rows on 10 in of
    // paper, 2540 tenths.
    QStringList banner36x120;
    for (int k = 0; k < 11; ++k)
        banner36x120 << QStringLiteral("0/0/%1 10200x3000 ").arg(k) + sheet + " more";
    banner36x120 << "0/0/11 10200x2400 paper=9144x2540 last";
    QTest::newRow("36x120 banner")
        << QSizeF(36 * inch, 120 * inch) << 0 << wide << true << 1 << banner36x120 << QList<int>{-1}
        << QRectF(inch, 111 * inch, 34 * inch, 8 * inch) << 0;
    // The rotated 120 x 36 in banner yields the same jobs; its sections start at the right end, so
    // the last source is the leftmost 8 in.
    QTest::newRow("120x36 banner, rotated from its right end")
        << QSizeF(120 * inch, 36 * inch) << 1 << wide << true << 1 << banner36x120 << QList<int>{-1}
        << QRectF(inch, inch, 8 * inch, 34 * inch) << 0;
    // 170 in of sections of 10 in each: no empty eighteenth section.
    QStringList banner172;
    for (int k = 0; k < 17; ++k) {
        banner172 << QStringLiteral("0/0/%1 6413x3000 paper=5938x3048 %2")
                         .arg(k)
                         .arg(k < 16 ? QLatin1String("more") : QLatin1String("last"));
    }
    // The poster is as wide as the roll, so the printable width is narrow minus 2 in and each
    // section is 6413 pixels across.
    QTest::newRow("172 in banner")
        << QSizeF(narrow, 172 * inch) << 0 << narrow << true << 1 << banner172 << QList<int>{-1}
        << QRectF(inch, 161 * inch, narrow - 2 * inch, 10 * inch) << 0;
    // Copies repeat the whole set of jobs, numbered by the copy field.
    QTest::newRow("two copies") << QSizeF(17 * inch, 22 * inch) << 0 << narrow << false << 2
                                << QStringList{"0/0/0 4800x3000 paper=5938x3048 more",
                                               "0/0/1 4800x3000 paper=5938x3048 last",
                                               "1/0/0 4800x3000 paper=5938x3048 more",
                                               "1/0/1 4800x3000 paper=5938x3048 last"}
                                << QList<int>{4798} << QRectF(inch, 11 * inch, 15 * inch, 10 * inch)
                                << 0;
}

void tst_PrintPoster::vexaGeometry()
{
    QFETCH(QSizeF, size);
    QFETCH(int, orientation);
    QFETCH(double, paperWidth);
    QFETCH(bool, banner);
    QFETCH(int, copies);
    QFETCH(QStringList, jobs);
    QFETCH(QList<int>, cutLines);
    QFETCH(QRectF, lastSource);
    QFETCH(int, questions);

    // The fixture must exist before the tab and printer, so that its print system is the one
    // installed when the printer is looked for.
    PrintFixture fixture;
    auto tab = PrintFixture::poster(size, orientation, inch, paperWidth, banner);
    std::unique_ptr<Printer> printer;
    // With no printer yet, ensurePrinter picks the default, which in the fixture is the emulated
    // Vexa.
    QVERIFY(PrintCommands::ensurePrinter(printer, nullptr, tab.get()));
    QVERIFY(printer->isVexa());
    printer->setCopies(copies);
    QVERIFY(printPoster(printer.get(), tab.get(), nullptr));

    const QList<QJsonObject> jobEvents = fixture.events(QStringLiteral("job"));
    QCOMPARE(jobSummaries(jobEvents), jobs);
    // Only the last job's source is checked; on failure the whole event is printed.
    QVERIFY2(near(sourceOf(jobEvents.last()), lastSource),
             qPrintable(QStringLiteral("%1").arg(
                 QString::fromUtf8(QJsonDocument(jobEvents.last()).toJson()))));
    for (const QJsonObject &job : jobEvents) {
        const int strip = job.value(QLatin1String("strip")).toInt();
        const int cutLine = job.value(QLatin1String("cutLine")).toInt();
        // Every strip index must have an expected cut line; one pixel either way covers rounding
        // of the cut position.
        QVERIFY(strip < cutLines.size());
        if (cutLines.at(strip) < 0)
            QCOMPARE(cutLine, -1);
        else
            QVERIFY2(std::abs(cutLine - cutLines.at(strip)) <= 1,
                     qPrintable(QString::number(cutLine)));
        // The rotated flag follows the poster's orientation, while every job is sent with
        // orientation 1.
        QCOMPARE(job.value(QLatin1String("rotated")).toBool(), orientation == 1);
        QCOMPARE(job.value(QLatin1String("orientation")).toInt(), 1);
    }
    for (const QJsonObject &end : fixture.events(QStringLiteral("end")))
        QVERIFY(end.value(QLatin1String("ok")).toBool());
    QCOMPARE(fixture.events(QStringLiteral("message")).size(), questions);
    // Every job leaves exactly one spool file.
    QCOMPARE(QDir(fixture.spool()).entryList(QDir::Files).size(), jobs.size());

    // The last section's job tells the driver to cut; every other one that more follows.
    const QStringList files = QDir(fixture.spool()).entryList(QDir::Files, QDir::Name);
    QFile last(QDir(fixture.spool()).filePath(files.last()));
    QVERIFY(last.open(QIODevice::ReadOnly));
    // Only the first record is read, and its trailing field is compared.
    QVERIFY(last.readLine().endsWith(",0\r\n"));
}

void tst_PrintPoster::printToFileKeepsOnlyRecordsOfEverySection()
{
    PrintFixture fixture;
    // 44.75 in on the narrow roll: two strips of two sections, as in the geometry test.
    auto tab = PrintFixture::poster(QSizeF(44.75 * inch, 22 * inch), 0, inch, narrow);
    std::unique_ptr<Printer> printer;
    PrintCommands::ensurePrinter(printer, nullptr, tab.get());
    printer->setCopies(2);
    const QString output = fixture.filePath(QStringLiteral("poster.prn"));
    printer->setOutputFileName(output);
    QVERIFY(printPoster(printer.get(), tab.get(), nullptr));

    // One pass however many copies; two strips of two sections each, all collected.
    QCOMPARE(fixture.events(QStringLiteral("job")).size(), 4);
    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    int sectionEnds = 0;
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        // Each line must be a Q record ending in the CR before its newline, so no opening record
        // of any section reaches the file.
        QVERIFY(line.startsWith('Q') && line.endsWith('\r'));
        // Each 3000-row section ends with the closing record for row 2999, so one is counted per
        // section.
        sectionEnds += line.startsWith("Q2999,");
    }
    QCOMPARE(sectionEnds, 4);
    // The spool folder may be absent or left empty, but must hold no job.
    QVERIFY(!QDir(fixture.spool()).exists() || QDir(fixture.spool()).isEmpty());
}

void tst_PrintPoster::bandsDoNotChangeThePage()
{
    // Rotated sections with a cut line: the page must not depend on how it is cut into bands.
    QStringList reference;
    // 0 leaves the printer's own band limit, 97 rows gives uneven bands and 1 the smallest; the
    // first run's checksums become the reference.
    for (int rows : {0, 97, 1}) {
        PrintFixture fixture;
        auto tab = PrintFixture::poster(QSizeF(22 * inch, 17 * inch), 1, inch, narrow);
        std::unique_ptr<Printer> printer;
        PrintCommands::ensurePrinter(printer, nullptr, tab.get());
        PosterPrinter posterPrinter(printer.get(), tab.get(), nullptr);
        posterPrinter.setBandRowLimit(rows);
        QVERIFY(posterPrinter.print());
        QStringList crcs;
        for (const QJsonObject &end : fixture.events(QStringLiteral("end")))
            crcs << end.value(QLatin1String("pageCrc32")).toString();
        // Two sections, so there are two end events, each with a page checksum.
        QCOMPARE(crcs.size(), 2);
        if (reference.isEmpty())
            reference = crcs;
        else
            QCOMPARE(crcs, reference);
        for (const QJsonObject &band : fixture.events(QStringLiteral("band"))) {
            const int bandRows = band.value(QLatin1String("rows")).toInt();
            // With a limit of 0 the bound is the configured maxChunkLength.
            QVERIFY(bandRows <= (rows > 0 ? rows : Config::instance().maxChunkLength()));
            // A band 4800 pixels wide at 4 bytes per pixel must also fit in bandBudgetBytes.
            QVERIFY(qint64(bandRows) * 4800 * 4 <= PosterPrinter::bandBudgetBytes);
        }
    }
}

void tst_PrintPoster::scaledPrint_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("paperWidth");
    QTest::addColumn<bool>("banner");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("rotated"); // meaningful when printed

    const QString question = QStringLiteral(
        "Output size to currently selected printer is not supported.\nSelect Print to "
        "automatically scale and print to 8.5x11 inches.");
    QTest::newRow("sheet, Print") << QSizeF(36 * inch, 48 * inch) << 0 << wide << false
                                  << int(QMessageBox::Ok) << question << false;
    QTest::newRow("landscape sheet turned")
        << QSizeF(48 * inch, 36 * inch) << 1 << wide << false << int(QMessageBox::Ok)
        << QStringLiteral("Output size to currently selected printer "
                          "is not supported.\nSelect Print to "
                          "automatically scale and print to 11x8.5 "
                          "inches.")
        << true;
    QTest::newRow("sheet, Cancel") << QSizeF(36 * inch, 48 * inch) << 0 << wide << false
                                   << int(QMessageBox::Cancel) << question << false;
    // Banner and cut-line posters get an error box rather than a question, so no button is queued
    // and answer 0 means the poster is not printed.
    QTest::newRow("banner") << QSizeF(36 * inch, 120 * inch) << 0 << wide << true << 0
                            << QStringLiteral("Banner printing is only supported by the Vexa "
                                              "printer.")
                            << false;
    QTest::newRow("cut") << QSizeF(17 * inch, 22 * inch) << 0 << narrow << false << 0
                         << QStringLiteral("Cut-Line printing is only supported by the Vexa "
                                           "printer.")
                         << false;
}

void tst_PrintPoster::scaledPrint()
{
    QFETCH(QSizeF, size);
    QFETCH(int, orientation);
    QFETCH(double, paperWidth);
    QFETCH(bool, banner);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(bool, rotated);

    PrintFixture fixture;
    auto tab = PrintFixture::poster(size, orientation, inch, paperWidth, banner);
    std::unique_ptr<Printer> printer;
    PrintCommands::ensurePrinter(printer, nullptr, tab.get());
    // Office is not a Vexa printer, so the poster is either scaled to a letter page after the
    // question or refused.
    printer->open(QStringLiteral("Office"));
    // Output goes to a file, so whether the poster printed is also checked by the file's
    // existence.
    printer->setOutputFileName(fixture.filePath(QStringLiteral("letter.pdf")));
    if (answer)
        fixture.dialogs().queueButton(QMessageBox::StandardButton(answer));
    const bool printed = printPoster(printer.get(), tab.get(), nullptr);
    QCOMPARE(printed, answer == QMessageBox::Ok);

    const QList<QJsonObject> messages = fixture.events(QStringLiteral("message"));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().value(QLatin1String("text")).toString(), message);
    const QList<QJsonObject> jobs = fixture.events(QStringLiteral("job"));
    QCOMPARE(jobs.size(), printed ? 1 : 0);
    QCOMPARE(QFile::exists(fixture.filePath(QStringLiteral("letter.pdf"))), printed);
    if (printed) {
        // One scaled job: 2550 x 3300 pixels is 8.5 x 11 in at 300 per inch, on 2159 x 2794 tenths
        // of a millimetre of paper.
        QCOMPARE(jobSummaries(jobs), QStringList{"0/0/0 2550x3300 paper=2159x2794 last"});
        // Only the landscape row turns the page.
        QCOMPARE(jobs.first().value(QLatin1String("rotated")).toBool(), rotated);
    }
}

void tst_PrintPoster::failureAbortsTheJobAndIsReported_data()
{
    QTest::addColumn<int>("failCreateDevice");
    QTest::addColumn<int>("failStartDocument");
    QTest::addColumn<int>("failBand");
    QTest::addColumn<QString>("call");
    // Each row sets one fault counter, and call names the operation whose failure message is
    // expected.
    QTest::newRow("device") << 1 << 0 << 0 << QStringLiteral("createDevice");
    QTest::newRow("document") << 0 << 1 << 0 << QStringLiteral("startDocument");
    QTest::newRow("band") << 0 << 0 << 2 << QStringLiteral("writeBand");
}

void tst_PrintPoster::failureAbortsTheJobAndIsReported()
{
    QFETCH(int, failCreateDevice);
    QFETCH(int, failStartDocument);
    QFETCH(int, failBand);
    QFETCH(QString, call);

    PrintFixture fixture;
    fixture.faults().failCreateDevice = failCreateDevice;
    fixture.faults().failStartDocument = failStartDocument;
    fixture.faults().failBand = failBand;
    auto tab = PrintFixture::poster(QSizeF(17 * inch, 22 * inch), 0, inch, narrow);
    std::unique_ptr<Printer> printer;
    PrintCommands::ensurePrinter(printer, nullptr, tab.get());
    QVERIFY(!printPoster(printer.get(), tab.get(), nullptr));

    const QList<QJsonObject> messages = fixture.events(QStringLiteral("message"));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().value(QLatin1String("title")).toString(), QStringLiteral("Printer"));
    // The message names the failed call, then a colon and the reason.
    QVERIFY(
        messages.first().value(QLatin1String("text")).toString().startsWith(call + " failed: "));
    // The failed section is dropped; the next one still prints, as its own job.
    QCOMPARE(QDir(fixture.spool()).entryList(QDir::Files).size(), 1);
    const QList<QJsonObject> ends = fixture.events(QStringLiteral("end"));
    // The last end event belongs to the surviving section and is successful; when both sections
    // reached an end event, the first is the failed one.
    QCOMPARE(ends.last().value(QLatin1String("ok")).toBool(), true);
    if (!ends.isEmpty() && ends.size() == 2)
        QCOMPARE(ends.first().value(QLatin1String("ok")).toBool(), false);
}

void tst_PrintPoster::cancelStopsThePrint()
{
    PrintFixture fixture;
    auto tab = PrintFixture::poster(QSizeF(36 * inch, 48 * inch), 0, inch, wide);
    std::unique_ptr<Printer> printer;
    PrintCommands::ensurePrinter(printer, nullptr, tab.get());
    // Two advances: cancelled during the first section, so one job is logged, no box appears and
    // no job stays in the spool folder.
    CancelAfter cancel(2);
    QVERIFY(!printPoster(printer.get(), tab.get(), nullptr, &cancel));
    QCOMPARE(fixture.events(QStringLiteral("job")).size(), 1);
    QCOMPARE(fixture.events(QStringLiteral("message")).size(), 0);
    QVERIFY(!QDir(fixture.spool()).exists() || QDir(fixture.spool()).isEmpty());
    // Cancelling must still take the scene out of output mode.
    QVERIFY(!tab->scene()->isOutputMode());
}

void tst_PrintPoster::settingsBlock_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("paperWidth");
    QTest::addColumn<int>("paperLength");
    QTest::addColumn<QSizeF>("page"); // millimetres, portrait, after the settings are applied

    // 593.725 mm becomes 5937 tenths, dropping the fraction, yet reads back as narrow below; 30 in
    // is 7620 tenths.
    QTest::newRow("narrow roll keeps its exact width")
        << QSizeF(narrow, 30 * inch) << 0 << 5937 << 7620 << QSizeF(narrow, 762);
    // 76200 tenths is past the 65535 that 16 bits hold, so it must come back whole.
    QTest::newRow("300 in banner needs 32 bits")
        << QSizeF(wide, 300 * inch) << 0 << 9144 << 76200 << QSizeF(wide, 7620);
    // Landscape 1000 x 500 mm: width and length come from the turned size, 5000 x 10000, with
    // orientation 2.
    QTest::newRow("landscape") << QSizeF(1000, 500) << 1 << 5000 << 10000 << QSizeF(500, 1000);
}

void tst_PrintPoster::settingsBlock()
{
    QFETCH(QSizeF, size);
    QFETCH(int, orientation);
    QFETCH(int, paperWidth);
    QFETCH(int, paperLength);
    QFETCH(QSizeF, page);

    PrintFixture fixture;
    auto tab = PrintFixture::poster(size, orientation, inch, wide);
    Printer printer(QStringLiteral("Vexa"), nullptr);
    // The first call builds the settings from the poster; a second call with the same poster
    // returns false.
    QVERIFY(printer.posterToDevMode(tab->scene()));
    QVERIFY(!printer.posterToDevMode(tab->scene()));
    DeviceSettings &settings = *printer.settings();
    QCOMPARE(settings.paperWidth, paperWidth);
    QCOMPARE(settings.paperLength, paperLength);
    QCOMPARE(settings.orientation, orientation == 1 ? 2 : 1);
    // Only width and length are marked as set, so devModeToPrinter takes the page from them, in
    // tenths of a millimetre.
    settings.fields = DeviceSettings::fieldPaperWidth | DeviceSettings::fieldPaperLength;
    printer.devModeToPrinter(tab->scene());
    const QSizeF applied = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
    QVERIFY2(std::fabs(applied.width() - page.width()) < 0.01
                 && std::fabs(applied.height() - page.height()) < 0.01,
             qPrintable(QStringLiteral("%1 x %2").arg(applied.width()).arg(applied.height())));

    // Both values the program and the driver use for the narrow roll read back exactly.
    QCOMPARE(Printer::paperWidthMillimetres(5937), narrow);
    QCOMPARE(Printer::paperWidthMillimetres(5938), narrow);
    // Paper codes of other drivers.
    settings.fields = DeviceSettings::fieldPaperSize;
    // A code with its own size: the page comes from the code, not from paperWidth and paperLength,
    // which still hold the row's values.
    settings.paperSize = 52;
    printer.devModeToPrinter(tab->scene());
    QSizeF inches = printer.pageLayout().pageSize().size(QPageSize::Inch);
    QVERIFY(std::fabs(inches.width() - 11.69) < 0.01 && std::fabs(inches.height() - 18) < 0.01);
    // An unknown code falls back to paperWidth and paperLength: 2100 x 2970 tenths give 210 x 297
    // mm.
    settings.paperSize = 999;
    settings.paperWidth = 2100;
    settings.paperLength = 2970;
    printer.devModeToPrinter(tab->scene());
    const QSizeF a4 = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
    QVERIFY(std::fabs(a4.width() - 210) < 0.01 && std::fabs(a4.height() - 297) < 0.01);
}

void tst_PrintPoster::setupDialogChoosesPrinterCopiesAndFile()
{
    PrintFixture fixture;
    auto tab = PrintFixture::poster(QSizeF(1000, 500), 1, inch, wide);
    std::unique_ptr<Printer> printer;
    PrintCommands::ensurePrinter(printer, nullptr, tab.get());

    // A landscape poster's paper length is capped at the wide roll.
    PrintSetupChoice choice{QStringLiteral("Vexa"), 3, fixture.filePath(QStringLiteral("out")), {}};
    fixture.dialogs().queuePrintSetup(choice);
    QVERIFY(printer->setup(tab->scene()));
    QCOMPARE(printer->settings()->paperLength, 9144);
    QCOMPARE(printer->settings()->fields, 0x10Fu);
    QCOMPARE(printer->copies(), 3);
    QCOMPARE(printer->outputFileName(), fixture.filePath(QStringLiteral("out")));

    // Another printer is opened with its own settings; a cancelled dialog changes nothing.
    choice.printer = QStringLiteral("Office");
    choice.outputFile.clear();
    fixture.dialogs().queuePrintSetup(choice);
    QVERIFY(printer->setup(tab->scene()));
    QCOMPARE(printer->printerName(), QStringLiteral("Office"));
    QVERIFY(!printer->isVexa());
    // A null choice acts as a cancelled dialog: setup returns false and the printer keeps its
    // name.
    fixture.dialogs().queuePrintSetup(std::nullopt);
    QVERIFY(!printer->setup(tab->scene()));
    QCOMPARE(printer->printerName(), QStringLiteral("Office"));
    // Empty from the Office choice, which had no output file; the cancelled setup did not bring
    // back the earlier one.
    QVERIFY(printer->outputFileName().isEmpty());
}

void tst_PrintPoster::noVexaDriverDisablesPrinting()
{
    PrintFixture fixture;
    // A local system with no extras, behind a wrapper that lists only a default PDF printer;
    // opening still goes to the local system.
    LocalPrintSystem officeOnly({false, fixture.spool(), {}});
    // A print system without the Vexa driver: only PDF and a generic printer.
    class NoVexa : public PrintSystem
    {
    public:
        explicit NoVexa(PrintSystem &inner)
            : m_inner(inner)
        {}
        QList<PrinterEntry> printers() override
        {
            return {{QStringLiteral("PDF"), QStringLiteral("PDF"), true}};
        }
        std::unique_ptr<PrinterConnection> open(const QString &name, int *error) override
        {
            return m_inner.open(name, error);
        }

    private:
        PrintSystem &m_inner;
    } noVexa(officeOnly);
    // Installed in place of the fixture's system for this one call, then restored.
    PrintSystem *previous = PrintSystem::install(&noVexa);
    auto tab = PrintFixture::poster(QSizeF(36 * inch, 48 * inch), 0, inch, wide);
    std::unique_ptr<Printer> printer;
    // Without the Vexa driver, print refuses with a Print error box before any printer is made, so
    // printer stays null.
    QVERIFY(!PrintCommands::print(printer, nullptr, tab.get(), false, nullptr));
    PrintSystem::install(previous);
    const QList<QJsonObject> messages = fixture.events(QStringLiteral("message"));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().value(QLatin1String("title")).toString(),
             QStringLiteral("Print error"));
    QVERIFY(!printer);
}

void tst_PrintPoster::exportWritesVffOnce()
{
    PrintFixture fixture;
    auto tab = PrintFixture::poster(QSizeF(17 * inch, 22 * inch), 0, inch, narrow);
    std::unique_ptr<Printer> printer;
    // This name is not of the expected form, so the program proposes poster_23.vff, and the queued
    // Yes accepts it.
    fixture.dialogs().queueFileName(fixture.filePath(QStringLiteral("poster.vff")));
    fixture.dialogs().queueButton(QMessageBox::Yes);
    QString written;
    QVERIFY(PrintCommands::exportToVff(printer, nullptr, tab.get(), nullptr, &written));
    const QString expected = fixture.filePath(QStringLiteral("poster_23.vff"));
    QCOMPARE(written, expected);
    // Nothing is written under the first name; only the proposed file exists.
    QVERIFY(!QFile::exists(fixture.filePath(QStringLiteral("poster.vff"))));

    QFile file(expected);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith(".VFF"));
    // A little-endian length at offset 4 counts every byte after the first 24254, and a bitmap
    // header with 8 bits per pixel starts at offset 8.
    const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + 4);
    QCOMPARE(qint64(length), bytes.size() - 24254);
    QCOMPARE(bytes.mid(8, 2), QByteArray("BM"));
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 8 + 28), quint16(8)); // bits per pixel
    // The print records follow from that offset on.
    const QByteArray data = bytes.mid(24254);
    QVERIFY(data.startsWith('Q'));
    QCOMPARE(data.count("\nQ2999,"), 2); // both sections kept their length

    const QList<QJsonObject> messages = fixture.events(QStringLiteral("message"));
    // Two boxes: the name question, then the confirmation.
    QCOMPARE(messages.size(), 2);
    QCOMPARE(
        messages.first().value(QLatin1String("text")).toString(),
        QStringLiteral("File name does not match Vexa pattern. Use %1 instead?").arg(expected));
    QCOMPARE(messages.last().value(QLatin1String("text")).toString(),
             QStringLiteral("Design exported to %1.").arg(expected));
}

void tst_PrintPoster::exportRefusesAndKeepsOldFile_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<bool>("banner");
    QTest::addColumn<int>("failBand");
    QTest::addColumn<QString>("message");
    // Tiled and banner posters are refused before printing; the third row prints and fails in
    // writeBand.
    QTest::newRow("tiled") << QSizeF(44.75 * inch, 22 * inch) << false << 0
                           << QStringLiteral("Cannot print to file banner or tiled posters.");
    QTest::newRow("banner") << QSizeF(narrow, 60 * inch) << true << 0
                            << QStringLiteral("Cannot print to file banner or tiled posters.");
    QTest::newRow("failed print") << QSizeF(17 * inch, 22 * inch) << false << 3
                                  << QStringLiteral("writeBand failed: ");
}

void tst_PrintPoster::exportRefusesAndKeepsOldFile()
{
    QFETCH(QSizeF, size);
    QFETCH(bool, banner);
    QFETCH(int, failBand);
    QFETCH(QString, message);

    PrintFixture fixture;
    fixture.faults().failBand = failBand;
    // A file already at the export path must be left untouched by every refusal or failure.
    const QString path = fixture.filePath(QStringLiteral("poster_23.vff"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    auto tab = PrintFixture::poster(size, 0, inch, narrow, banner);
    std::unique_ptr<Printer> printer;
    fixture.dialogs().queueFileName(path);
    // The name already has the expected form, so no question is asked and the only box is the
    // error.
    QVERIFY(!PrintCommands::exportToVff(printer, nullptr, tab.get(), nullptr));
    const QList<QJsonObject> messages = fixture.events(QStringLiteral("message"));
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().value(QLatin1String("text")).toString().startsWith(message));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
}

void tst_PrintPoster::mainWindowCommandsPrint()
{
    PrintFixture fixture;
    MainWindow window;
    // Without a poster tab all four print commands are disabled.
    for (const char *name : {"actPrint", "actQuickPrint", "actPrinterSetup", "actExportToVFF"})
        QVERIFY2(!window.action(QLatin1String(name))->isEnabled(), name);
    // 12 in tall with 1 in margins leaves one 10 in section, so each printed copy is one job.
    Tab *tab = window.designTabs()->newPoster(QSizeF(narrow, 12 * inch), 0,
                                              QMarginsF(inch, inch, inch, inch), narrow);
    QVERIFY(tab);
    for (const char *name : {"actPrint", "actQuickPrint", "actPrinterSetup", "actExportToVFF"})
        QVERIFY2(window.action(QLatin1String(name))->isEnabled(), name);

    // Quick Print uses the default printer without a dialog and keeps that printer on the window.
    window.action(QStringLiteral("actQuickPrint"))->trigger();
    QCOMPARE(fixture.events(QStringLiteral("job")).size(), 1);
    QVERIFY(window.printer() && window.printer()->isVexa());

    // Print shows the setup dialog first; cancelled, nothing more is printed.
    fixture.dialogs().queuePrintSetup(std::nullopt);
    window.action(QStringLiteral("actPrint"))->trigger();
    QCOMPARE(fixture.events(QStringLiteral("job")).size(), 1);
    // Two copies of the one-section poster add two jobs, three in all.
    fixture.dialogs().queuePrintSetup(PrintSetupChoice{QStringLiteral("Vexa"), 2, {}, {}});
    window.action(QStringLiteral("actPrint"))->trigger();
    QCOMPARE(fixture.events(QStringLiteral("job")).size(), 3);

    // A name of the expected form is written without a question.
    fixture.dialogs().queueFileName(fixture.filePath(QStringLiteral("window_23.vff")));
    window.action(QStringLiteral("actExportToVFF"))->trigger();
    QVERIFY(QFile::exists(fixture.filePath(QStringLiteral("window_23.vff"))));
}

QTEST_MAIN(tst_PrintPoster)
#include "tst_printposter.moc"
