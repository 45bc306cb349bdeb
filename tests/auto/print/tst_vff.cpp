/*
 * Checks three print helpers. appendPrinterRecords copies record lines from driver output into a
 * target device. VffName::check either accepts a VFF path or proposes a corrected path together
 * with a question. VffWriter turns a thumbnail into a greyscale BMP and writes a file from a
 * header, that BMP and the records. Each table-driven slot pairs a _data table with one check.
 * fileLayout links the writer's pieces by reading a written file back at fixed offsets.
 */
#include "print/printerrecords.h"
#include "print/vffname.h"
#include "print/vffwriter.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

// Record collection from driver output, the VFF name rules and the VFF bytes.
class tst_Vff : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordCollection_data();
    void recordCollection();
    void unopenableFileContributesNothing();
    void names_data();
    void names();
    void fileLayout();
    void failedWriteKeepsOldFile();
};

void tst_Vff::recordCollection_data()
{
    QTest::addColumn<QByteArray>("driverOutput");
    QTest::addColumn<QByteArray>("records");

    // The leading <...> comment and the ^Q command on that line are both dropped. Because Q
    // records follow, the length adds no filler.
    QTest::newRow("records pass byte for byte")
        << QByteArray("<Brantwell Vexa emulation 1>^Q254,864,0\r\nQ0,1,2,FF80\r\nQ9,0,0\r\n")
        << QByteArray("Q0,1,2,FF80\r\nQ9,0,0\r\n");
    // With no Q records, a length of 254 at one line per 25.4 gives exactly 254 / 25.4 = 10 filler
    // lines, Q0 to Q9, each with zero fields.
    QTest::newRow("length gives filler") << QByteArray("^Q254,0\r\n")
                                         << QByteArray("Q0,0,0\r\nQ1,0,0\r\nQ2,0,0\r\nQ3,0,0\r\n"
                                                       "Q4,0,0\r\nQ5,0,0\r\nQ6,0,0\r\nQ7,0,0\r\n"
                                                       "Q8,0,0\r\nQ9,0,0\r\n");
    // A record needs its closing CRLF. The unterminated last one is discarded.
    QTest::newRow("truncated record dropped")
        << QByteArray("Q0,0,1,80\r\nQ1,0,1,8") << QByteArray("Q0,0,1,80\r\n");
    // Only CRLF ends a line, so the bare CR stays inside the Q1 record. Lines that do not start
    // with Q, such as "@Q2", are dropped.
    QTest::newRow("other lines dropped, CR inside a record kept")
        << QByteArray("hello\r\nQ1,0,1,\r80\r\n@Q2\r\n") << QByteArray("Q1,0,1,\r80\r\n");
    // An empty line or the end of a comment line does not swallow the next line.
    QTest::newRow("empty line") << QByteArray("\r\nQ3,0,1,80\r\n") << QByteArray("Q3,0,1,80\r\n");
    QTest::newRow("comment line") << QByteArray("<comment>\r\nQ4,0,1,80\r\n")
                                  << QByteArray("Q4,0,1,80\r\n");
    // A command without a comma ends at its line and keeps the records after it.
    QTest::newRow("command without comma")
        << QByteArray("^Q25\r\nQ5,0,1,80\r\n^Q50,\r\n") << QByteArray("Q5,0,1,80\r\n");
    // 26 / 25.4 is about 1.02 and rounds up to two filler lines, Q0 and Q1.
    QTest::newRow("command without comma, no records")
        << QByteArray("^Q26\r\n") << QByteArray("Q0,0,0\r\nQ1,0,0\r\n");
    // The filler is bounded by the longest section a poster can have.
    QTest::newRow("huge length") << QByteArray("^Q2000000000,\r\n") << QByteArray("^BOUNDED");
    // A negative length gives no filler, and empty input gives no output. Both still return true.
    QTest::newRow("negative length") << QByteArray("^Q-5,\r\n") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void tst_Vff::recordCollection()
{
    QFETCH(QByteArray, driverOutput);
    QFETCH(QByteArray, records);
    QBuffer source(&driverOutput);
    source.open(QIODevice::ReadOnly);
    QByteArray collected;
    QBuffer target(&collected);
    target.open(QIODevice::WriteOnly);
    QVERIFY(appendPrinterRecords(source, target));
    // "^BOUNDED" is a marker row value that stands in for listing 394 expected lines.
    if (records == "^BOUNDED") {
        // 10000 mm of section at one filler line per 25.4 mm.
        QCOMPARE(collected.count('\n'), 394);
        QVERIFY(collected.endsWith("Q393,0,0\r\n"));
    } else {
        QCOMPARE(collected, records);
    }
}

void tst_Vff::unopenableFileContributesNothing()
{
    QByteArray collected;
    QBuffer target(&collected);
    target.open(QIODevice::WriteOnly);
    // An unopenable path still returns true and appends nothing.
    QVERIFY(appendPrinterRecords(QStringLiteral("/nonexistent/section.vexa"), target));
    QVERIFY(collected.isEmpty());
}

void tst_Vff::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("paperWidth");
    QTest::addColumn<QString>("suggestion"); // empty: accepted
    QTest::addColumn<QString>("question");

    // The narrow width expects the _23 suffix and the wide one _36. A suffix for the other width
    // is replaced, not added.
    const double narrow = 593.725;
    const double wide = 914.4;
    const QString pattern
        = QStringLiteral("File name does not match Vexa pattern. Use %1 instead?");
    const QString suffix
        = QStringLiteral("File suffix does not match design width. Use %1 instead?");
    const QString tooLong = QStringLiteral("File name is too long for Vexa. Use %1 instead?");
    QTest::newRow("no suffix") << "poster.vff" << narrow << "poster_23.vff" << pattern;
    QTest::newRow("other roll") << "poster_36.vff" << narrow << "poster_23.vff" << suffix;
    QTest::newRow("wide roll") << "poster_23.vff" << wide << "poster_36.vff" << suffix;
    // 28 characters, extension included, is the longest accepted name. At 29, the stem loses its
    // last character and keeps the _23.vff ending.
    QTest::newRow("28 characters accepted") << "abcdefghijklmnopqrstu_23.vff" << narrow << ""
                                            << "";
    QTest::newRow("29 characters")
        << "abcdefghijklmnopqrstuv_23.vff" << narrow << "abcdefghijklmnopqrstu_23.vff" << tooLong;
    // The suffix goes before the final extension, and the result keeps the length limit.
    QTest::newRow("dots in the name") << "my.poster.vff" << narrow << "my.poster_23.vff" << pattern;
    QTest::newRow("no extension") << "poster" << wide << "poster_36.vff" << pattern;
    // A 23-character stem plus "_23.vff" would be 30 characters, so the stem is cut to 21. The
    // question stays the pattern one, not the length one.
    QTest::newRow("long stem") << "abcdefghijklmnopqrstuvw.vff" << narrow
                               << "abcdefghijklmnopqrstu_23.vff" << pattern;
}

void tst_Vff::names()
{
    QFETCH(QString, name);
    QFETCH(double, paperWidth);
    QFETCH(QString, suggestion);
    QFETCH(QString, question);
    const QString folder = QStringLiteral("/tmp/posters");
    // The full path is checked, and the folder is kept in the suggestion.
    const VffName::Check check = VffName::check(folder + QLatin1Char('/') + name, paperWidth);
    QCOMPARE(check.accepted, suggestion.isEmpty());
    if (!suggestion.isEmpty()) {
        QCOMPARE(check.suggestion, folder + QLatin1Char('/') + suggestion);
        QCOMPARE(check.question, question.arg(check.suggestion));
        // Each suggestion is accepted when checked again, so following it never leads to a second
        // question.
        QVERIFY(VffName::check(check.suggestion, paperWidth).accepted);
    }
}

void tst_Vff::fileLayout()
{
    QImage thumbnail(VffWriter::thumbnailWidth, VffWriter::thumbnailHeight, QImage::Format_RGB32);
    thumbnail.fill(Qt::white);
    thumbnail.setPixel(3, 4, qRgb(255, 0, 0));
    const QByteArray bmp = VffWriter::thumbnailBmp(thumbnail);
    // The BMP is a 14-byte file header, a 40-byte info header and a 256-entry palette of 4 bytes
    // each, so its pixels start at 1078. That leaves 24246 - 1078 = 23168 bytes of pixel data.
    QCOMPARE(bmp.size(), 24246);
    QVERIFY(bmp.startsWith("BM"));
    QCOMPARE(qFromLittleEndian<quint32>(bmp.constData() + 10), 14u + 40u + 1024u); // pixel data
    // Every colour entry is an opaque grey; red became (11 x 255) / 32 = 87.
    bool redGrey = false;
    for (int i = 0; i < 256; ++i) {
        // Palette entries start at offset 54, right after both headers. Each entry is blue, green,
        // red and a fourth byte, and equal first three bytes mean a grey.
        const auto *entry = reinterpret_cast<const uchar *>(bmp.constData() + 54 + 4 * i);
        QCOMPARE(entry[0], entry[1]);
        QCOMPARE(entry[1], entry[2]);
        redGrey = redGrey || entry[0] == 87;
    }
    QVERIFY(redGrey);

    QTemporaryDir folder;
    QByteArray records("Q0,0,1,80\r\nQ1,0,0\r\n");
    QBuffer source(&records);
    source.open(QIODevice::ReadOnly);
    const QString path = folder.filePath(QStringLiteral("poster_23.vff"));
    QVERIFY(VffWriter::write(path, bmp, source, nullptr));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The layout is ".VFF", then the record length as a little-endian 32-bit value at offset 4,
    // then the BMP from 8 to 8 + 24246 = 24254, then the records.
    QCOMPARE(bytes.left(4), QByteArray(".VFF"));
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 4), quint32(records.size()));
    QCOMPARE(bytes.mid(8, 24246), bmp);
    QCOMPARE(bytes.mid(24254), records);
}

void tst_Vff::failedWriteKeepsOldFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("poster_23.vff"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QByteArray nothing;
    QBuffer source(&nothing);
    source.open(QIODevice::ReadOnly);
    QString error;
    // This write fails and reports an error text, and the file that was already there keeps its
    // "old" content.
    QVERIFY(!VffWriter::write(path, QByteArray(24246, '\0'), source, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
}

QTEST_MAIN(tst_Vff)
#include "tst_vff.moc"
