#include "export/pngbandwriter.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

class tst_PngBandWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blackAndWhiteRoundTrip_data();
    void blackAndWhiteRoundTrip();
    void otherColourIsFound_data();
    void otherColourIsFound();
};

void tst_PngBandWriter::blackAndWhiteRoundTrip_data()
{
    QTest::addColumn<int>("width");

    // Eight pixels are packed at once; the rest of a row one by one.
    QTest::newRow("one pixel") << 1;
    QTest::newRow("fewer than eight") << 7;
    QTest::newRow("eight") << 8;
    QTest::newRow("eight and five") << 13;
    QTest::newRow("many and one") << 1001;
}

void tst_PngBandWriter::blackAndWhiteRoundTrip()
{
    QFETCH(int, width);
    QImage image(width, 9, QImage::Format_RGB32);
    QRandomGenerator random{quint32(width)};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.bounded(2) ? 0xffffffffu : 0xff000000u);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PngBandWriter writer;
    QVERIFY(writer.start(&buffer, width, 9, 300, PngBandWriter::Pixels::BlackAndWhite));
    QVERIFY(writer.writeBand(image.copy(0, 0, width, 4)));
    QVERIFY(writer.writeBand(image.copy(0, 4, width, 5)));
    QVERIFY2(writer.finish(), qPrintable(writer.errorString()));

    const QImage read = QImage::fromData(buffer.data(), "PNG");
    QCOMPARE(read.depth(), 1);
    QCOMPARE(read.convertToFormat(QImage::Format_RGB32), image);
}

void tst_PngBandWriter::otherColourIsFound_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("x");
    QTest::addColumn<uint>("colour");

    QTest::newRow("first pixel") << 24 << 0 << 0xffff0000u;
    QTest::newRow("last of eight") << 24 << 15 << 0xff0000ffu;
    QTest::newRow("in the rest of the row") << 21 << 19 << 0xff808080u;
    QTest::newRow("nearly black") << 16 << 9 << 0xff000001u;
    QTest::newRow("nearly white") << 16 << 3 << 0xfffffffeu;
}

void tst_PngBandWriter::otherColourIsFound()
{
    QFETCH(int, width);
    QFETCH(int, x);
    QFETCH(uint, colour);
    QImage band(width, 2, QImage::Format_RGB32);
    band.fill(Qt::white);
    band.setPixel(x, 1, colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PngBandWriter writer;
    QVERIFY(writer.start(&buffer, width, 2, 300, PngBandWriter::Pixels::BlackAndWhite));
    QVERIFY(!writer.writeBand(band));
    QVERIFY(writer.foundColour());
    QVERIFY(!writer.finish());

    // In colour the same band is written as it is.
    buffer.buffer().clear();
    buffer.seek(0);
    PngBandWriter colourWriter;
    QVERIFY(colourWriter.start(&buffer, width, 2, 300, PngBandWriter::Pixels::Colour));
    QVERIFY(colourWriter.writeBand(band));
    QVERIFY(colourWriter.finish());
    QCOMPARE(QImage::fromData(buffer.data(), "PNG").convertToFormat(QImage::Format_RGB32), band);
}

QTEST_MAIN(tst_PngBandWriter)
#include "tst_pngbandwriter.moc"
