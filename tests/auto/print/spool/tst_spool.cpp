/*
 * Unit tests for the spool layer under the print code, run without CUPS. They cover bounds on the
 * device settings' private bytes and the raster encoder's line records: their format,
 * thresholding, independence from banding and closing record. They also cover where VexaDevice
 * writes jobs and what it leaves when a job fails or is aborted, how printable size follows the
 * allowance, LocalPrintSystem's printer list and default, and the exact JSON lines of the print
 * journal. testPage draws a page with black, grey and coloured areas, and decode turns records
 * back into pixels.
 */
#include "print/spool/devicesettings.h"
#include "print/spool/localprintsystem.h"
#include "print/spool/printerconnection.h"
#include "print/spool/printfaults.h"
#include "print/spool/printjournal.h"
#include "print/spool/vexadevice.h"
#include "print/spool/vexarasterencoder.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class tst_Spool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void privateBytesAreBoundsChecked_data();
    void privateBytesAreBoundsChecked();
    void recordsDecodeToThresholdedPixels();
    void encodingDoesNotDependOnBands();
    void pageEndsWithAClosingRecordOnlyWhenItsLastRowIsBlank();
    void jobGoesToTheSpoolFolderWithNumberedNames();
    void jobGoesToTheOutputFileWithItsFlags();
    void failedOrAbortedJobLeavesNoFileAndKeepsTheOldOne_data();
    void failedOrAbortedJobLeavesNoFileAndKeepsTheOldOne();
    void capsFollowTheAllowance();
    void printersFallBackToTheEmulatedVexa();
    void journalLinesAreExact();

private:
    static QImage testPage(int width, int height);
    static QImage decode(const QByteArray &records, int width, int height);
};

// White page with a black block, a mid-grey block the encoder must dither, a full-width coloured
// stripe over rows 18 and 19, and a diagonal line from corner to corner.
QImage tst_Spool::testPage(int width, int height)
{
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.fillRect(QRect(3, 2, 20, 5), Qt::black);
    painter.fillRect(QRect(10, 9, 30, 7), QColor(128, 128, 128));
    painter.fillRect(QRect(0, 18, width, 2), QColor(250, 10, 200));
    painter.drawLine(0, 0, width - 1, height - 1);
    return page;
}

// Reads records back into a black-and-white image, the way the printer would.
QImage tst_Spool::decode(const QByteArray &records, int width, int height)
{
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(Qt::white);
    const QList<QByteArray> lines = records.split('\n');
    // Each record reads Q<row>,<first byte>,<byte count>,<hex bits>; lines not starting with Q are
    // ignored.
    for (QByteArray line : lines) {
        if (!line.startsWith('Q'))
            continue;
        line.chop(1); // CR
        const QList<QByteArray> fields = line.mid(1).split(',');
        const int row = fields.at(0).toInt();
        const int first = fields.at(1).toInt();
        const int count = fields.at(2).toInt();
        // A closing record has no bits field, so it must be skipped before fields.at(3) is read.
        if (count == 0)
            continue;
        const QByteArray bits = QByteArray::fromHex(fields.at(3));
        for (int i = 0; i < count * 8; ++i) {
            // Bits run most significant first: in Q1,1,1,40 the byte 0x40 has bit 1 set, so pixel
            // 1 * 8 + 1 = 9 of row 1 is inked.
            if (uchar(bits.at(i / 8)) & (0x80 >> (i % 8)))
                page.setPixel(first * 8 + i, row, qRgb(0, 0, 0));
        }
    }
    return page;
}

// Offsets index the whole 1600-byte block, and a write succeeds only when every byte lies past the
// public part and inside the block: 1598 + 4 overruns the end, 1599 + 1 just fits, and offset 100
// is in the public part.
void tst_Spool::privateBytesAreBoundsChecked_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("inside");
    QTest::newRow("u32 in the Vexa block") << 1416 << 4 << true;
    QTest::newRow("u8 in the Vexa block") << 1440 << 1 << true;
    QTest::newRow("u32 over the end") << 1598 << 4 << false;
    QTest::newRow("last byte") << 1599 << 1 << true;
    QTest::newRow("past the end") << 1600 << 1 << false;
    QTest::newRow("public part") << 100 << 4 << false;
    QTest::newRow("negative") << -3 << 1 << false;
}

void tst_Spool::privateBytesAreBoundsChecked()
{
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(bool, inside);
    DeviceSettings settings = VexaDevice::defaultSettings();
    QCOMPARE(settings.size(), 1600);
    // Both widths go through the checked setters; the size is compared again afterwards, so a
    // rejected write must not grow the block either.
    const bool set = width == 4 ? settings.setPrivateU32(offset, 0xA1B2C3D4u)
                                : settings.setPrivateU8(offset, 0xA1);
    QCOMPARE(set, inside);
    if (inside) {
        QCOMPARE(width == 4 ? settings.privateU32(offset) : settings.privateU8(offset),
                 width == 4 ? 0xA1B2C3D4u : 0xA1u);
    }
    QCOMPARE(settings.size(), 1600);
}

void tst_Spool::recordsDecodeToThresholdedPixels()
{
    // Odd sizes make the last byte of each row partial: 61 pixels need 8 bytes, and the last byte
    // holds only 5 pixels.
    const QImage page = testPage(61, 23);
    VexaRasterEncoder encoder;
    QByteArray records;
    encoder.encodeBand(0, page, records);
    const QImage printed = decode(records, page.width(), page.height());
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            // Alpha is masked off because RGB32 pixels read back with an opaque alpha byte.
            const QRgb rgb = page.pixel(x, y) & 0xffffff;
            const bool inked = VexaRasterEncoder::isInked(rgb, x, y);
            // Every pixel must print exactly when isInked says so, given page coordinates; pure
            // white must never be inked and pure black always.
            QCOMPARE(printed.pixel(x, y) == qRgb(0, 0, 0), inked);
            if (rgb == 0xffffff)
                QVERIFY(!inked);
            if (rgb == 0)
                QVERIFY(inked);
        }
    }
    // The grey square is dithered: some of it is inked, not all.
    int inkedGrey = 0;
    for (int y = 9; y < 16; ++y) {
        for (int x = 24; x < 40; ++x)
            inkedGrey += printed.pixel(x, y) == qRgb(0, 0, 0);
    }
    // Of the 16 x 7 = 112 pixels checked, more than 28 and fewer than 84 must be inked.
    QVERIFY(inkedGrey > 16 * 7 / 4 && inkedGrey < 16 * 7 * 3 / 4);
    // Every line must be a record with a non-empty uppercase hex field and CRLF, so encodeBand
    // alone emits no bitless closing record.
    QVERIFY(QRegularExpression(QStringLiteral("^(Q\\d+,\\d+,\\d+,[0-9A-F]+\\r\\n)+$"))
                .match(QString::fromLatin1(records))
                .hasMatch());
}

void tst_Spool::encodingDoesNotDependOnBands()
{
    const QImage page = testPage(77, 29);
    QByteArray whole;
    VexaRasterEncoder().encodeBand(0, page, whole);
    // Bands of 1, 5 and 13 rows, the last leaving a short band of 29 - 26 = 3 rows, must give the
    // same bytes as the whole page in one call.
    for (int rows : {1, 5, 13}) {
        VexaRasterEncoder encoder;
        QByteArray banded;
        for (int y = 0; y < page.height(); y += rows)
            encoder.encodeBand(y, page.copy(0, y, page.width(), std::min(rows, page.height() - y)),
                               banded);
        QCOMPARE(banded, whole);
    }
}

void tst_Spool::pageEndsWithAClosingRecordOnlyWhenItsLastRowIsBlank()
{
    // A 16-pixel row is two bytes. Only pixel 9, in byte 1, is inked, giving the single record
    // Q1,1,1,40; because row 3 is blank, finishPage(4) then closes the page with Q3,0,0.
    QImage page(16, 4, QImage::Format_RGB32);
    page.fill(Qt::white);
    page.setPixel(9, 1, qRgb(0, 0, 0));
    VexaRasterEncoder encoder;
    QByteArray records;
    encoder.encodeBand(0, page, records);
    encoder.finishPage(4, records);
    QCOMPARE(records, QByteArray("Q1,1,1,40\r\nQ3,0,0\r\n"));

    // With the last row inked, its own record Q3,0,1,80, pixel 0 as bit 0x80 of byte 0, is the
    // page's final record and nothing follows it.
    page.setPixel(0, 3, qRgb(0, 0, 0));
    VexaRasterEncoder inkedLastRow;
    records.clear();
    inkedLastRow.encodeBand(0, page, records);
    inkedLastRow.finishPage(4, records);
    QCOMPARE(records, QByteArray("Q1,1,1,40\r\nQ3,0,1,80\r\n"));
}

void tst_Spool::jobGoesToTheSpoolFolderWithNumberedNames()
{
    QTemporaryDir spool;
    // No CUPS, the temporary spool folder and no extra printers.
    LocalPrintSystem system({false, spool.path(), {}});
    int error = -1;
    auto connection = system.open(QStringLiteral("Vexa"), &error);
    QVERIFY(connection);
    QCOMPARE(error, 0);
    DeviceSettings settings;
    QVERIFY(connection->readSettings(settings));
    // 9144 x 3048 tenths of a millimetre is 36 x 12 in; at 300 pixels per inch that is 10800 x
    // 3600, and the caps leave 10200 x 3000 printable.
    settings.paperWidth = 9144;
    settings.paperLength = 3048;
    // Two jobs through one connection must be named with consecutive six-digit numbers, starting
    // at 000001.
    for (int job = 1; job <= 2; ++job) {
        auto device = connection->createDevice(settings);
        QVERIFY(device);
        QCOMPARE(device->caps().horzRes, 10200);
        QCOMPARE(device->caps().vertRes, 3000);
        QVERIFY(device->startDocument(QStringLiteral("poster"), QString()));
        QVERIFY(device->startPage());
        QVERIFY(device->writeBand(0, testPage(64, 30)));
        QVERIFY(device->endPage());
        QVERIFY(device->endDocument());
    }
    QCOMPARE(QDir(spool.path()).entryList(QDir::Files),
             QStringList({QStringLiteral("000001.vexa"), QStringLiteral("000002.vexa")}));
    QFile job(spool.filePath(QStringLiteral("000002.vexa")));
    QVERIFY(job.open(QIODevice::ReadOnly));
    const QByteArray bytes = job.readAll();
    // The file starts with a fixed opening record before the first row's record. Since the 30-row
    // test band leaves the rest of the 3000-row page blank, the page ends with the closing record
    // for row 2999.
    QVERIFY(bytes.startsWith("<Brantwell Vexa emulation 1>^Q254,864,0\r\nQ0,0,"));
    QVERIFY(bytes.endsWith("Q2999,0,0\r\n"));
}

void tst_Spool::jobGoesToTheOutputFileWithItsFlags()
{
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("section.out"));
    // With an output file given, the job must go there and the spool folder must never be created.
    DeviceSettings settings = VexaDevice::defaultSettings();
    settings.paperWidth = 5938;
    // 5938 tenths is the narrow roll; the length of 508 + 2540 tenths is 2 in plus 10 in.
    settings.paperLength = 508 + 2540;
    settings.setPrivateU32(VexaDevice::sectionFlagOffset, 0);
    // Both flags are cleared in the private block before the device is built, and the expected
    // file below is compared byte for byte, opening record included.
    settings.setPrivateU8(VexaDevice::cutFlagOffset, 0);
    VexaDevice device(settings, folder.filePath(QStringLiteral("spool")), nullptr);
    QCOMPARE(device.caps().horzRes, 6413);
    QVERIFY(device.startDocument(QStringLiteral("poster"), output));
    QVERIFY(device.startPage());
    // A blank band of the full 3000 rows has no inked row, so the page is just the opening record
    // and the closing record for row 2999.
    QImage blank(6413, 3000, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QVERIFY(device.writeBand(0, blank));
    QVERIFY(device.endPage());
    QVERIFY(device.endDocument());
    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(),
             QByteArray("<Brantwell Vexa emulation 1>^Q254,543,1\r\nQ2999,0,0\r\n"));
    QVERIFY(!QDir(folder.filePath(QStringLiteral("spool"))).exists());
}

void tst_Spool::failedOrAbortedJobLeavesNoFileAndKeepsTheOldOne_data()
{
    // failBand 2 makes the second writeBand fail; 0 leaves bands working, and the job is aborted
    // instead.
    QTest::addColumn<int>("failBand");
    QTest::addColumn<bool>("abortAfterFirstBand");
    QTest::newRow("second band fails") << 2 << false;
    QTest::newRow("aborted") << 0 << true;
}

void tst_Spool::failedOrAbortedJobLeavesNoFileAndKeepsTheOldOne()
{
    QFETCH(int, failBand);
    QFETCH(bool, abortAfterFirstBand);
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("old.out"));
    QFile old(output);
    // A file already at the output path must survive a job that does not finish.
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    auto faults = std::make_shared<PrintFaults>();
    faults->failBand = failBand;
    VexaDevice device(VexaDevice::defaultSettings(), folder.path(), faults);
    QVERIFY(device.startDocument(QStringLiteral("poster"), output));
    QVERIFY(device.startPage());
    QVERIFY(device.writeBand(0, testPage(40, 10)));
    if (abortAfterFirstBand) {
        device.abort();
    } else {
        QVERIFY(!device.writeBand(10, testPage(40, 10)));
        QVERIFY(!device.errorText().isEmpty());
        device.abort();
    }
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
    // Here the spool folder is the test folder itself, so only old.out remaining means nothing
    // partial was left as a spool file or at the output path.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList({QStringLiteral("old.out")}));
}

void tst_Spool::capsFollowTheAllowance()
{
    auto faults = std::make_shared<PrintFaults>();
    // An allowance of 254 tenths is one inch; at 300 pixels per inch the 36 in width is 10800, and
    // the printable width is 300 pixels less, 10500.
    faults->allowanceTenths = 254;
    DeviceSettings settings = VexaDevice::defaultSettings();
    settings.paperWidth = 9144;
    settings.paperLength = 3048;
    VexaDevice device(settings, QString(), faults);
    const DeviceCaps caps = device.caps();
    QCOMPARE(caps.physicalWidth, 10800);
    QCOMPARE(caps.horzRes, 10500);
    // The unprintable length, converted from pixels back to tenths of a millimetre, must equal the
    // allowance: 300 * 254 / 300 = 254.
    QCOMPARE((caps.physicalHeight - caps.vertRes) * 254 / 300, 254);
}

void tst_Spool::printersFallBackToTheEmulatedVexa()
{
    // With no extra printers the list is the emulated Vexa, as default, followed by PDF.
    LocalPrintSystem bare({false, QString(), {}});
    const QList<PrinterEntry> printers = bare.printers();
    QCOMPARE(printers.size(), 2);
    QCOMPARE(printers.at(0).name, QStringLiteral("Vexa"));
    QCOMPARE(printers.at(0).driverName, QStringLiteral("Brantwell Vexa"));
    QVERIFY(printers.at(0).isDefault);
    QCOMPARE(printers.at(1).name, QStringLiteral("PDF"));
    QCOMPARE(bare.defaultPrinterName(), QStringLiteral("Vexa"));
    int error = 0;
    // An unknown printer opens nothing and reports DeviceNotExist through the error out-parameter.
    QVERIFY(!bare.open(QStringLiteral("Nowhere"), &error));
    QCOMPARE(error, int(PrintSystem::DeviceNotExist));

    // An office default wins; a driver named in other case still counts as installed.
    LocalPrintSystem office({false,
                             QString(),
                             {{QStringLiteral("Office"), QStringLiteral("Generic"), true},
                              {QStringLiteral("Old"), QStringLiteral("brantwell vexa"), false}}});
    QCOMPARE(office.defaultPrinterName(), QStringLiteral("Office"));
    QVERIFY(office.vexaDriverInstalled());
    QVERIFY(!office.printers().at(2).isDefault);
}

void tst_Spool::journalLinesAreExact()
{
    PrintJournal journal;
    QTemporaryDir folder;
    // Lines are kept in memory and, once openFile succeeds, also appended to the file; both copies
    // are compared below.
    QVERIFY(journal.openFile(folder.filePath(QStringLiteral("journal.jsonl")), nullptr));
    PrintJournal::Job job;
    job.printer = QStringLiteral("Vexa");
    job.driver = QStringLiteral("Brantwell Vexa");
    job.section = 1;
    job.rotated = true;
    job.source = QRectF(25.4, 25.4, 863.6, 254);
    job.pixelWidth = 10200;
    job.pixelHeight = 3000;
    job.paperWidth = 9144;
    job.paperLength = 3048;
    job.more = true;
    // The first job gets number 0, which the band and end events then refer to.
    QCOMPARE(journal.job(job), 0);
    journal.band(0, 1165, 1165);
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(qRgb(1, 2, 3));
    // The page checksum starts from crc32Start and runs over the image; it is written as eight
    // lowercase hex digits.
    journal.end(0, true, PrintJournal::crc32(PrintJournal::crc32Start(), pixel));
    journal.message(QStringLiteral("question"), QStringLiteral("Printer"),
                    QStringLiteral("say \"yes\"\nor no"), QStringLiteral("yes"));
    // Fields never set on the job still appear with their defaults: copy 0, strip 0, cutLine -1
    // and orientation 1. The quotes and newline in the message text are escaped.
    const QStringList expected = {
        QStringLiteral(
            "{\"event\":\"job\",\"job\":0,\"printer\":\"Vexa\",\"driver\":\"Brantwell Vexa\","
            "\"copy\":0,\"strip\":0,\"section\":1,\"rotated\":true,\"source\":[25.4,25.4,863.6,"
            "254],\"pixelWidth\":10200,\"pixelHeight\":3000,\"cutLine\":-1,\"paperWidth\":9144,"
            "\"paperLength\":3048,\"orientation\":1,\"more\":true}"),
        QStringLiteral("{\"event\":\"band\",\"job\":0,\"y\":1165,\"rows\":1165}"),
        // zlib's CRC-32 of the bytes 03 02 01 FF.
        QStringLiteral("{\"event\":\"end\",\"job\":0,\"ok\":true,\"pageCrc32\":\"%1\"}")
            .arg(QStringLiteral("046c7a50")),
        QStringLiteral("{\"event\":\"message\",\"kind\":\"question\",\"title\":\"Printer\","
                       "\"text\":\"say \\\"yes\\\"\\nor no\",\"answer\":\"yes\"}"),
    };
    QCOMPARE(journal.lines(), expected);
    QFile file(folder.filePath(QStringLiteral("journal.jsonl")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file holds the same lines, each ended by a newline, the last one included.
    QCOMPARE(QString::fromUtf8(file.readAll()),
             expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

QTEST_MAIN(tst_Spool)
#include "tst_spool.moc"
