/*
 * Round-trips images through the band writer into an in-memory PNG and reads them back with Qt's
 * decoder. A writer is started with the full width, height, resolution and pixel kind, then fed
 * bands top to bottom with writeBand, optionally with ink rectangles naming where non-white pixels
 * may be, and closed with finish. In black-and-white mode, a pixel that is neither pure black nor
 * pure white makes writeBand fail and sets foundColour; colour mode writes the pixels as given.
 * Random pixel patterns are seeded from the test data, so every run sees the same images.
 */
#include "export/pngbandwriter.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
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
    void onlyInkIsRead_data();
    void onlyInkIsRead();
    void paperRoundTrip_data();
    void paperRoundTrip();
};

void tst_PngBandWriter::blackAndWhiteRoundTrip_data()
{
    QTest::addColumn<int>("width");

    // Eight pixels are packed at once; the rest of a row one by one.
    QTest::newRow("one pixel") << 1;
    // Widths straddle the eight-pixel packing: 13 is one packed byte plus five pixels, and 1001 is
    // 125 bytes plus one.
    QTest::newRow("fewer than eight") << 7;
    QTest::newRow("eight") << 8;
    QTest::newRow("eight and five") << 13;
    QTest::newRow("many and one") << 1001;
}

void tst_PngBandWriter::blackAndWhiteRoundTrip()
{
    QFETCH(int, width);
    QImage image(width, 9, QImage::Format_RGB32);
    // Seeded by width for repeatable pixels, each either 0xffffffff white or 0xff000000 black.
    QRandomGenerator random{quint32(width)};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.bounded(2) ? 0xffffffffu : 0xff000000u);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PngBandWriter writer;
    // The height of 9 is split into bands of 4 and 5 rows.
    QVERIFY(writer.start(&buffer, width, 9, 300, PngBandWriter::Pixels::BlackAndWhite));
    QVERIFY(writer.writeBand(image.copy(0, 0, width, 4)));
    QVERIFY(writer.writeBand(image.copy(0, 4, width, 5)));
    QVERIFY2(writer.finish(), qPrintable(writer.errorString()));

    const QImage read = QImage::fromData(buffer.data(), "PNG");
    // Black-and-white output is a 1-bit PNG.
    QCOMPARE(read.depth(), 1);
    QCOMPARE(read.convertToFormat(QImage::Format_RGB32), image);
}

void tst_PngBandWriter::otherColourIsFound_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("x");
    QTest::addColumn<uint>("colour");

    // Width 24 is three packed bytes, so x 15 is the last pixel of the second; width 21 leaves
    // five pixels after two bytes, and x 19 is among them. Colours one step from black or white
    // still count as colour.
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
    // The odd pixel fails the band, and a writer that found colour also fails to finish.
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

void tst_PngBandWriter::onlyInkIsRead_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<QRect>>("ink");

    // Rows cover an empty list, byte-aligned ink, ink inside one byte, separate and overlapping
    // rectangles, rectangles reaching past the band on every side, and width 37, whose last byte
    // has only five pixels.
    QTest::newRow("no ink") << 40 << QList<QRect>();
    QTest::newRow("whole bytes") << 40 << QList<QRect>{{8, 1, 16, 2}};
    QTest::newRow("within one byte") << 40 << QList<QRect>{{11, 2, 3, 3}};
    QTest::newRow("two apart on the same rows") << 40 << QList<QRect>{{32, 0, 8, 6}, {0, 0, 5, 6}};
    QTest::newRow("overlapping") << 40 << QList<QRect>{{3, 0, 20, 4}, {10, 2, 25, 4}};
    QTest::newRow("past the band") << 40 << QList<QRect>{{30, 4, 50, 10}, {-5, -3, 7, 5}};
    QTest::newRow("to a row's cut-short last byte") << 37 << QList<QRect>{{20, 1, 17, 4}};
}

// Pixels outside the ink are grey, which the writer would refuse if it read them; they come out
// white. Ink is packed in whole bytes, so the bytes it touches are black and white.
void tst_PngBandWriter::onlyInkIsRead()
{
    QFETCH(int, width);
    QFETCH(QList<QRect>, ink);
    QImage band(width, 6, QImage::Format_RGB32);
    band.fill(0xff808080u);
    QImage expected(width, 6, QImage::Format_RGB32);
    expected.fill(Qt::white);
    QRandomGenerator random(quint32(width + ink.size()));
    for (const QRect &rect : std::as_const(ink)) {
        // Each rectangle is widened to whole bytes and clipped to the band, e.g. {11, 2, 3, 3}
        // spans x 11 to 13 and becomes x 8 to 15 on rows 2 to 4; {-5, -3, 7, 5} becomes x 0 to 7
        // on rows 0 and 1, since integer division truncates toward zero.
        const QRect bytes = QRect(QPoint(rect.left() / 8 * 8, rect.top()),
                                  QPoint(rect.right() / 8 * 8 + 7, rect.bottom()))
                            & band.rect();
        for (int y = bytes.top(); y <= bytes.bottom(); ++y) {
            for (int x = bytes.left(); x <= bytes.right(); ++x) {
                // Only these byte spans get black or white pixels; everything else stays grey in
                // the band and white in the expected image.
                const uint pixel = random.bounded(2) ? 0xffffffffu : 0xff000000u;
                band.setPixel(x, y, pixel);
                expected.setPixel(x, y, pixel);
            }
        }
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PngBandWriter writer;
    // A height of 12 is two bands of the same 6 rows.
    QVERIFY(writer.start(&buffer, width, 12, 300, PngBandWriter::Pixels::BlackAndWhite));
    // Twice: one packed row serves every row of every band, and must start white each time.
    QVERIFY2(writer.writeBand(band, ink), qPrintable(writer.errorString()));
    QVERIFY2(writer.writeBand(band, ink), qPrintable(writer.errorString()));
    QVERIFY2(writer.finish(), qPrintable(writer.errorString()));

    const QImage read
        = QImage::fromData(buffer.data(), "PNG").convertToFormat(QImage::Format_RGB32);
    // Both halves must match, so nothing from the first band carries into the second.
    QCOMPARE(read.copy(0, 0, width, 6), expected);
    QCOMPARE(read.copy(0, 6, width, 6), expected);
}

void tst_PngBandWriter::paperRoundTrip_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<QRect>>("black");

    // Widths 1001 and 999 end in a partial byte; the rectangles cover the first and last rows, a
    // shape spanning rows 60 to 100 across the band edge at 100, and shapes that sit apart or
    // overlap.
    QTest::newRow("all white") << 1001 << 300 << QList<QRect>();
    QTest::newRow("ink in the first and last rows")
        << 1001 << 300 << QList<QRect>{{0, 0, 1001, 1}, {1000, 299, 1, 1}};
    QTest::newRow("across a band edge") << 1001 << 300 << QList<QRect>{{500, 60, 300, 41}};
    QTest::newRow("shapes apart and overlapping")
        << 999 << 300
        << QList<QRect>{{0, 10, 5, 250}, {990, 10, 9, 250}, {100, 150, 700, 3}, {600, 140, 50, 50}};
}

// A poster is mostly paper: black rectangles on white, written in bands of 50 rows with the
// rectangles as the ink, read back pixel for pixel.
void tst_PngBandWriter::paperRoundTrip()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QList<QRect>, black);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        for (const QRect &rect : std::as_const(black))
            painter.fillRect(rect, Qt::black);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PngBandWriter writer;
    QVERIFY(writer.start(&buffer, width, height, 300, PngBandWriter::Pixels::BlackAndWhite));
    // Bands are 50 rows, the last one shorter when the height is not a multiple of 50; every
    // rectangle is shifted into the band's coordinates and passed on, even when it lies wholly
    // outside the band.
    for (int top = 0; top < height; top += 50) {
        QList<QRect> ink;
        for (const QRect &rect : std::as_const(black))
            ink.append(rect.translated(0, -top));
        QVERIFY2(writer.writeBand(image.copy(0, top, width, std::min(50, height - top)), ink),
                 qPrintable(writer.errorString()));
    }
    QVERIFY2(writer.finish(), qPrintable(writer.errorString()));

    // The reader keeps the buffer, which is reopened for reading so decoding starts from the first
    // byte.
    QImageReader reader(&buffer);
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    const QImage read = reader.read();
    QVERIFY2(!read.isNull(), qPrintable(reader.errorString()));
    // The 300 dpi given to start() is 300 / 0.0254 ≈ 11811 dots per metre.
    QCOMPARE(read.dotsPerMeterX(), 11811);
    QCOMPARE(read.convertToFormat(QImage::Format_RGB32), image);
}

QTEST_MAIN(tst_PngBandWriter)
#include "tst_pngbandwriter.moc"
