/*
 * Tests how pictures enter a poster and survive storage. It covers two-colour conversion of
 * bitmaps, loading PNG data into a PixmapItem with a size limit, reading and writing pixmap and
 * symbol records, and loading, recolouring and cloning SVG symbols. The helpers build PNG bytes
 * and hand-made records (the item prefix, then body fields through a QDataStream at Qt_4_7), so
 * damaged input can be fed to ItemRecordBytes::read. Failures meant for the user are checked
 * through DialogScript, whose requests() list holds the dialogs asked for. DisplaySettings is one
 * shared instance: init() resets it, and several tests change colour graphics or ink colour before
 * acting.
 */
#include "tests/support/itemrecordbytes.h"

#include "document/displaysettings.h"
#include "document/file/itemrecordprefix.h"
#include "items/pixmapitem.h"
#include "items/symbolitem.h"
#include "items/twocolorpicture.h"
#include "platform/dialogscript.h"

#include <QBuffer>
#include <QDataStream>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>

namespace {

// A 40 by 20 black rectangle, so fitting it into a square limit keeps the 2:1 ratio; a 20 by 20
// limit gives 20 by 10.
const QByteArray squareSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
                             R"(<rect width="40" height="20" fill="#000000"/></svg>)";

// Encodes the image as PNG through an in-memory buffer, giving the bytes a file on disk would
// hold.
QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return png;
}

// ARGB32 keeps the colour's alpha, so transparent and half-transparent fills reach the converter
// unchanged.
QImage filled(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// A PNG whose header announces another size; the rest of the file stays intact.
QByteArray withAnnouncedSize(QByteArray png, quint32 width, quint32 height)
{
    // In a PNG the header's width sits at byte 16 and its height at byte 20, each big-endian; the
    // input must be at least 24 bytes long.
    qToBigEndian(width, png.data() + 16);
    qToBigEndian(height, png.data() + 20);
    return png;
}

// Lays out a pixmap record by hand: the item prefix, a double 0.0, an identity QTransform, the
// marker, then the PNG bytes raw, with no length in front of them.
QByteArray pixmapRecord(qint32 marker, const QByteArray &png)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_7);
    ItemRecordPrefix().write(stream);
    stream << 0.0 << QTransform() << marker;
    stream.writeRawData(png.constData(), int(png.size()));
    return bytes;
}

// A symbol record is the item prefix followed by the body bytes unchanged; callers write the
// length field themselves, so it can disagree with the data.
QByteArray symbolRecord(const QByteArray &body)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_7);
    ItemRecordPrefix().write(stream);
    stream.writeRawData(body.constData(), int(body.size()));
    return bytes;
}

// Puts a 4-byte big-endian length in front of the bytes, as QDataStream does for a QByteArray; the
// length is taken as given. For example, length 1000 with 10 bytes gives 14 bytes that claim 1000.
QByteArray lengthPrefixed(quint32 length, const QByteArray &bytes)
{
    QByteArray result(4, '\0');
    qToBigEndian(length, result.data());
    return result + bytes;
}

} // namespace

class tst_Pictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void twoColorPixels_data();
    void twoColorPixels();
    void greyGradientIsDitheredAndLightestTransparent();
    void loadedPictureFitsThePoster_data();
    void loadedPictureFitsThePoster();
    void unreadablePictures_data();
    void unreadablePictures();
    void pixmapRecordRoundTrip_data();
    void pixmapRecordRoundTrip();
    void damagedPixmapRecords_data();
    void damagedPixmapRecords();
    void symbolRecordKeepsBytesExactly_data();
    void symbolRecordKeepsBytesExactly();
    void damagedSymbolRecords_data();
    void damagedSymbolRecords();
    void symbolWithoutSizeIsAFailedLoad_data();
    void symbolWithoutSizeIsAFailedLoad();
    void symbolFileNameFallsBackToUnderscores();
    void symbolCloneKeepsItsBytesUnderColouredInk();
    void outputModeParsesOnlyOnColourChange();
};

// The settings object is shared, so each test starts from the defaults with colour graphics off.
void tst_Pictures::init()
{
    DisplaySettings::instance().restoreDefaults();
    DisplaySettings::instance().setColorGraphics(false);
}

void tst_Pictures::twoColorPixels_data()
{
    QTest::addColumn<QColor>("source");
    QTest::addColumn<QColor>("expected");

    // Each fill is uniform, so each row expects one colour on all 64 pixels; light results,
    // whether white or partly covered paper, become transparent rather than white.
    const QColor transparent(0, 0, 0, 0);
    QTest::newRow("black stays black") << QColor(Qt::black) << QColor(Qt::black);
    QTest::newRow("white becomes transparent") << QColor(Qt::white) << transparent;
    QTest::newRow("transparent is paper, not black") << transparent << transparent;
    QTest::newRow("half-transparent black over white is light grey")
        << QColor(0, 0, 0, 60) << transparent;
}

void tst_Pictures::twoColorPixels()
{
    QFETCH(QColor, source);
    QFETCH(QColor, expected);
    const QImage result = TwoColorPicture::converted(filled(QSize(8, 8), source));
    // Conversion keeps the image size.
    QCOMPARE(result.size(), QSize(8, 8));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            QCOMPARE(result.pixelColor(x, y), expected);
    }
}

void tst_Pictures::greyGradientIsDitheredAndLightestTransparent()
{
    // Each column is one grey level, from black at x = 0 to white at x = 255, and each is 16 rows
    // tall.
    QImage gradient(256, 16, QImage::Format_RGB32);
    for (int x = 0; x < 256; ++x) {
        for (int y = 0; y < 16; ++y)
            gradient.setPixel(x, y, qRgb(x, x, x));
    }
    const QImage result = TwoColorPicture::converted(gradient);
    int black = 0;
    int white = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 256; ++x) {
            const QColor pixel = result.pixelColor(x, y);
            // From x = 200 on, the light end must be fully transparent, whatever the dither does.
            if (x >= 200)
                QCOMPARE(pixel.alpha(), 0);
            // Every pixel must be black, white or transparent; no grey survives.
            if (pixel == QColor(Qt::black))
                ++black;
            else if (pixel == QColor(Qt::white))
                ++white;
            else
                QCOMPARE(pixel.alpha(), 0);
        }
    }
    // The kept dark half is a dither of both colours, not a solid block.
    QVERIFY(black > 0);
    QVERIFY(white > 0);
    // The first pixel of the darkest column stays solid black.
    QCOMPARE(result.pixelColor(0, 0), QColor(Qt::black));
}

void tst_Pictures::loadedPictureFitsThePoster_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QSizeF>("maxSize");
    QTest::addColumn<QSizeF>("expected");

    // 400 by 100 into 200 by 200 scales by 0.5, giving 200 by 50 with the ratio kept; a limit of
    // (-1, -1) means no limit.
    QTest::newRow("larger than the poster")
        << QSize(400, 100) << QSizeF(200, 200) << QSizeF(200, 50);
    QTest::newRow("taller than the poster")
        << QSize(100, 400) << QSizeF(200, 200) << QSizeF(50, 200);
    QTest::newRow("smaller keeps its size") << QSize(40, 30) << QSizeF(200, 200) << QSizeF(40, 30);
    QTest::newRow("no limit") << QSize(400, 100) << QSizeF(-1, -1) << QSizeF(400, 100);
}

void tst_Pictures::loadedPictureFitsThePoster()
{
    QFETCH(QSize, pixels);
    QFETCH(QSizeF, maxSize);
    QFETCH(QSizeF, expected);

    QByteArray png = pngOf(filled(pixels, Qt::black));
    QBuffer buffer(&png);
    buffer.open(QIODevice::ReadOnly);
    PixmapItem item(nullptr);
    QVERIFY(item.loadImage(&buffer, &maxSize));
    QCOMPARE(item.size(), expected);
    // Fitting changes the item's size, not its pixels: the bounding rect stays in image pixels
    // while size() reports the fitted size.
    QCOMPARE(item.boundingRect(), QRectF(QPointF(0, 0), QSizeF(pixels)));
}

void tst_Pictures::unreadablePictures_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray png = pngOf(filled(QSize(4, 4), Qt::black));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a picture") << QByteArray("hello, this is text");
    // 30 bytes stop inside the PNG header chunk.
    QTest::newRow("truncated png") << png.left(30);
    // The header claims 30000 x 30000 pixels; the picture is refused before decoding.
    QTest::newRow("announced beyond the pixel cap") << withAnnouncedSize(png, 30000, 30000);
}

void tst_Pictures::unreadablePictures()
{
    QFETCH(QByteArray, bytes);
    // Collects the dialogs the load asks for, so the single error message can be checked instead
    // of shown.
    DialogScript script;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    PixmapItem item(nullptr);
    // No limit is passed; each failing case must ask for exactly one dialog and leave the pixmap
    // null.
    QVERIFY(!item.loadImage(&buffer, nullptr));
    QCOMPARE(script.requests().size(), 1);
    QCOMPARE(script.requests().first().title, QStringLiteral("SVG File Load"));
    QCOMPARE(script.requests().first().text, QStringLiteral("Could not load bitmap data"));
    QVERIFY(item.pixmap().isNull());
}

void tst_Pictures::pixmapRecordRoundTrip_data()
{
    QTest::addColumn<bool>("colorGraphics");
    QTest::newRow("colour") << true;
    // Two-colour pictures are stored as palette images; they must read back to the same bytes.
    QTest::newRow("two-colour") << false;
}

// Loads, sets size, rotation and position, writes, reads back and writes again; the second write
// must equal the first byte for byte.
void tst_Pictures::pixmapRecordRoundTrip()
{
    QFETCH(bool, colorGraphics);
    DisplaySettings::instance().setColorGraphics(colorGraphics);
    // Two pixels differ from the green fill, one fully transparent and one black, so both
    // transparency and a second colour must survive.
    QImage picture(30, 20, QImage::Format_ARGB32);
    picture.fill(QColor(10, 200, 30));
    picture.setPixelColor(3, 4, QColor(0, 0, 0, 0));
    picture.setPixelColor(5, 5, QColor(0, 0, 0));
    QByteArray png = pngOf(picture);
    QBuffer buffer(&png);
    buffer.open(QIODevice::ReadOnly);
    PixmapItem item(nullptr);
    QVERIFY(item.loadImage(&buffer, nullptr));
    item.setSize(QSizeF(60, 10));
    item.setRotation(30);
    item.setPosition(QPointF(12.5, 40));

    const QByteArray first = ItemRecordBytes::written(item);
    const std::unique_ptr<CanvasItem> read = ItemRecordBytes::read(first, PixmapItemType);
    QVERIFY(read);
    auto *copy = dynamic_cast<PixmapItem *>(read.get());
    // Both sides are converted to ARGB32, so pixels are compared rather than storage formats.
    QCOMPARE(copy->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
             item.pixmap().toImage().convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(copy->size(), QSizeF(60, 10));
    QCOMPARE(copy->rotation(), 30.0);
    QCOMPARE(copy->position(), QPointF(12.5, 40));
    QCOMPARE(ItemRecordBytes::written(*copy), first);
}

void tst_Pictures::damagedPixmapRecords_data()
{
    QTest::addColumn<QByteArray>("record");

    const QByteArray png = pngOf(filled(QSize(4, 4), Qt::black));
    // Marker 0 with no bytes after it; every other row uses marker 1 followed by bad PNG data.
    QTest::newRow("no picture") << pixmapRecord(0, QByteArray());
    QTest::newRow("truncated png") << pixmapRecord(1, png.left(png.size() - 5));
    QTest::newRow("not a png") << pixmapRecord(1, QByteArray(64, 'x'));
    QTest::newRow("header beyond the pixel cap")
        << pixmapRecord(1, withAnnouncedSize(png, 100000, 100000));
    QTest::newRow("header disagrees with the data")
        << pixmapRecord(1, withAnnouncedSize(png, 8, 4));
    // Keeps the signature and header chunk (33 bytes), then starts a chunk whose length field lies
    // far past the end of the record.
    QTest::newRow("chunk longer than the file")
        << pixmapRecord(1, png.left(33) + QByteArray("\x7f\xff\xff\xf0IDAT", 8));

    // Same layout as pixmapRecord, but with an all-zero transform, which cannot be inverted; the
    // PNG itself is valid.
    QByteArray singular;
    {
        QDataStream stream(&singular, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_4_7);
        ItemRecordPrefix().write(stream);
        stream << 0.0 << QTransform(0, 0, 0, 0, 0, 0) << qint32(1);
        stream.writeRawData(png.constData(), int(png.size()));
    }
    QTest::newRow("body transform not invertible") << singular;
}

void tst_Pictures::damagedPixmapRecords()
{
    QFETCH(QByteArray, record);
    // Every damaged record must make read return null, not a partial item.
    QVERIFY(!ItemRecordBytes::read(record, PixmapItemType));
}

void tst_Pictures::symbolRecordKeepsBytesExactly_data()
{
    QTest::addColumn<QByteArray>("svgData");

    QTest::newRow("clip art") << squareSvg;
    QTest::newRow("document that does not render") << QByteArray("<svg broken");
    // QDataStream stores a null array with length 0xFFFFFFFF, unlike an empty one, so the round
    // trip must keep null and empty apart.
    QTest::newRow("null") << QByteArray();
}

void tst_Pictures::symbolRecordKeepsBytesExactly()
{
    QFETCH(QByteArray, svgData);
    // The body is only a length-prefixed byte array, so the record must read back to the same
    // bytes even when the SVG cannot render.
    const QByteArray record = symbolRecord(
        lengthPrefixed(svgData.isNull() ? 0xFFFFFFFFu : quint32(svgData.size()), svgData));
    const std::unique_ptr<CanvasItem> read = ItemRecordBytes::read(record, SymbolItemType);
    QVERIFY(read);
    QCOMPARE(dynamic_cast<SymbolItem *>(read.get())->svgData(), svgData);
    QCOMPARE(ItemRecordBytes::written(*read), record);
}

void tst_Pictures::damagedSymbolRecords_data()
{
    QTest::addColumn<QByteArray>("record");

    // 1000 is claimed against 10 bytes present; 0x7fffffff passes as a signed 32-bit length but
    // exceeds the cap; two bytes cannot hold the 4-byte length.
    QTest::newRow("length beyond the bytes left")
        << symbolRecord(lengthPrefixed(1000, QByteArray(10, 'a')));
    QTest::newRow("length beyond the cap")
        << symbolRecord(lengthPrefixed(0x7fffffff, QByteArray(10, 'a')));
    QTest::newRow("no length") << symbolRecord(QByteArray(2, '\0'));
}

void tst_Pictures::damagedSymbolRecords()
{
    QFETCH(QByteArray, record);
    QVERIFY(!ItemRecordBytes::read(record, SymbolItemType));
}

void tst_Pictures::symbolWithoutSizeIsAFailedLoad_data()
{
    QTest::addColumn<QByteArray>("svg");

    QTest::newRow("no width") << QByteArray(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="0" height="20"/>)");
    QTest::newRow("not svg") << QByteArray("plain text");
}

void tst_Pictures::symbolWithoutSizeIsAFailedLoad()
{
    QFETCH(QByteArray, svg);
    DialogScript script;
    SymbolItem symbol(nullptr);
    const QSizeF limit(500, 500);
    // A zero-sized picture gives nothing to fit into the limit; the load must fail with exactly
    // one dialog.
    QVERIFY(!symbol.setSvgBytes(svg, &limit));
    QCOMPARE(script.requests().size(), 1);
    QCOMPARE(script.requests().first().title, QStringLiteral("SVG File Load"));
    QCOMPARE(script.requests().first().text, QStringLiteral("Could not load image data"));
    // Nothing infinite reaches the item's transform.
    QVERIFY(symbol.transform().isIdentity());
}

void tst_Pictures::symbolFileNameFallsBackToUnderscores()
{
    QTemporaryDir dir;
    // The file on disk uses underscores; the request below uses hyphens and must still find it.
    QFile file(dir.filePath(QStringLiteral("road_sign_a.svg")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(squareSvg);
    file.close();

    SymbolItem symbol(nullptr);
    const QSizeF limit(20, 20);
    QVERIFY(symbol.loadSvgFile(dir.filePath(QStringLiteral("road-sign-a.svg")), &limit));
    QCOMPARE(symbol.svgData(), squareSvg);
    // 40 by 20 fitted into 20 by 20 gives 20 by 10.
    QCOMPARE(symbol.size(), QSizeF(20, 10));
    SymbolItem missing(nullptr);
    // No file exists under either spelling, so the load fails.
    QVERIFY(!missing.loadSvgFile(dir.filePath(QStringLiteral("other-sign.svg")), nullptr));
}

void tst_Pictures::symbolCloneKeepsItsBytesUnderColouredInk()
{
    // Blue ink must recolour the drawing without changing the stored SVG bytes.
    DisplaySettings::instance().setInkColor(QColor(0, 0, 255));
    // The root has its own fill, which recolouring must not double.
    const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" )"
                           R"(fill="#000000"><rect width="10" height="10"/></svg>)";
    SymbolItem symbol(nullptr);
    QVERIFY(symbol.setSvgBytes(svg, nullptr));
    // Scale (2, 3) on a 10 by 10 symbol gives size 20 by 30, which the clone must keep.
    symbol.setScale(QPointF(2, 3));
    const std::unique_ptr<CanvasItem> copy(symbol.clone(nullptr));
    auto *copiedSymbol = dynamic_cast<SymbolItem *>(copy.get());
    QCOMPARE(copiedSymbol->svgData(), svg);
    QCOMPARE(copiedSymbol->size(), QSizeF(20, 30));

    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The renderer draws at the image's 10 by 10 size; the centre pixel must show the ink colour,
    // not the SVG's black.
    copiedSymbol->renderer()->render(&painter);
    painter.end();
    QCOMPARE(image.pixelColor(5, 5), QColor(0, 0, 255));
}

void tst_Pictures::outputModeParsesOnlyOnColourChange()
{
    SymbolItem symbol(nullptr);
    QVERIFY(symbol.setSvgBytes(squareSvg, nullptr));
    // renderCount() is read as the number of SVG parses so far.
    const int parsed = symbol.renderCount();
    // Switching output mode with the ink unchanged must not parse again; a new ink colour followed
    // by a mode change must cause exactly one more parse.
    symbol.setOutputMode(true);
    symbol.setOutputMode(false);
    QCOMPARE(symbol.renderCount(), parsed);
    DisplaySettings::instance().setInkColor(QColor(200, 0, 0));
    symbol.setOutputMode(false);
    QCOMPARE(symbol.renderCount(), parsed + 1);
}

QTEST_MAIN(tst_Pictures)
#include "tst_pictures.moc"
