/*
 * Tests PosterExporter: choosing a format from a file name, the pixel size of a poster at a given
 * resolution, how a long poster is cut into PDF pages, and whole exports to PNG, PDF and SVG.
 * init() resets Config, sets the configured paper colour to yellow, and builds a 100 × 50 mm scene
 * with 10 mm margins, the grid shown and one filled 20 × 10 mm block at (40, 20) mm. Several tests
 * replace that scene with a bare one. Exports go into the one temporary folder m_folder and are
 * read back as images, PDF text or SVG text, then compared pixel by pixel or against expected
 * sizes.
 */
#include "app/config.h"
#include "document/posterrenderer.h"
#include "document/scene.h"
#include "export/posterexporter.h"
#include "items/drawingitem.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Format = PosterExporter::Format;
// Registered so that Format and an optional Format can be test data columns and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(PosterExporter::Format)
Q_DECLARE_METATYPE(std::optional<PosterExporter::Format>)

namespace {

// Adds a solid-filled outline of rect's size to the scene's current layer, placed at rect's
// top-left and turned by rotation; a penWidth of 0 gives a hairline outline. QVERIFY returns only
// from this helper, so a refused item fails the test while the caller carries on.
void addBlock(Scene &scene, const QRectF &rect, double rotation = 0.0, double penWidth = 0.0)
{
    auto *item = new DrawingItem(scene.currentLayer());
    // Five corner points in the item's own coordinates, the last repeating the first to close the
    // outline; setPosition then moves the outline to rect's place.
    item->setPoints(
        {{0, 0}, {rect.width(), 0}, {rect.width(), rect.height()}, {0, rect.height()}, {0, 0}});
    item->setPenWidth(penWidth);
    item->setBrushStyle(Qt::SolidPattern);
    item->setPosition(rect.topLeft());
    item->setRotation(rotation);
    QVERIFY(scene.addCanvasItemToCurrentLayer(item));
}

// Whether the pixels around (x, y) are not all of one colour: the pixel is on an edge.
bool onEdge(const QImage &image, int x, int y)
{
    // Intersecting with the image rectangle clamps the 3 × 3 square at the borders: at (0, 0) only
    // the 2 × 2 pixels in the corner are compared.
    const QRect around = QRect(x - 1, y - 1, 3, 3) & image.rect();
    const QRgb first = image.pixel(around.topLeft());
    for (int row = around.top(); row <= around.bottom(); ++row) {
        for (int column = around.left(); column <= around.right(); ++column) {
            if (image.pixel(column, row) != first)
                return true;
        }
    }
    return false;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty array, so comparisons against it fail instead of stopping
    // the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// init() rebuilds m_scene before every test, but m_folder lives as long as the test object, so
// files written by earlier tests stay in it.
class tst_PosterExporter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void formatForPath_data();
    void formatForPath();
    void pixelSize_data();
    void pixelSize();
    void pdfPages_data();
    void pdfPages();
    void pngOfKnownItems();
    void colourStartsTheImageAgain_data();
    void colourStartsTheImageAgain();
    void bandedPngEqualsWholeRender_data();
    void bandedPngEqualsWholeRender();
    void pngWiderAndTallerThanQtPaints_data();
    void pngWiderAndTallerThanQtPaints();
    void pdfPagesInTheFile();
    void svgSizeInMillimetres();
    void cancelledOrFailedExportLeavesNoFile_data();
    void cancelledOrFailedExportLeavesNoFile();

private:
    std::unique_ptr<Scene> m_scene;
    QTemporaryDir m_folder;
};

void tst_PosterExporter::init()
{
    Config::instance().setDefaults();
    // The exports below must still show white paper (pngOfKnownItems checks pixel (5, 5)), so this
    // colour shows that it is not painted into the export.
    Config::instance().setPaperColor(Qt::yellow);
    m_scene = std::make_unique<Scene>();
    m_scene->setPosterSize(QSizeF(100, 50));
    m_scene->setMargins(QMarginsF(10, 10, 10, 10));
    // Margins and grid are on so that pngOfKnownItems can check that neither appears in the
    // exported image.
    m_scene->showGrid(true);
    addBlock(*m_scene, QRectF(40, 20, 20, 10));
}

void tst_PosterExporter::formatForPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<std::optional<Format>>("format");

    // Only the last suffix counts and its case is ignored, so a.b.SvG is SVG; a suffix not listed
    // here, or a name with no suffix, gives no format.
    QTest::newRow("png") << "/tmp/a.png" << std::optional(Format::Png);
    QTest::newRow("upper case PDF") << "/tmp/a.PDF" << std::optional(Format::Pdf);
    QTest::newRow("mixed case svg") << "a.b.SvG" << std::optional(Format::Svg);
    QTest::newRow("poster") << "/tmp/a.tzf" << std::optional<Format>();
    QTest::newRow("no extension") << "/tmp/png" << std::optional<Format>();
}

void tst_PosterExporter::formatForPath()
{
    QFETCH(QString, path);
    QFETCH(std::optional<Format>, format);
    QCOMPARE(PosterExporter::formatForPath(path), format);
}

void tst_PosterExporter::pixelSize_data()
{
    QTest::addColumn<QSizeF>("posterSize");
    QTest::addColumn<int>("dotsPerInch");
    QTest::addColumn<QSize>("pixels");

    // 100 mm at 100 dpi is 100 / 25.4 × 100 = 393.7 pixels, rounded to 394; 50 mm gives 196.85,
    // rounded to 197.
    QTest::newRow("rounded half up") << QSizeF(100, 50) << 100 << QSize(394, 197);
    // 36 in × 300 = 10800 and 300 in × 300 = 90000; letter is 8.5 × 11 in, so 612 × 792 at 72 dpi.
    QTest::newRow("36 x 300 in banner at 300 dpi")
        << QSizeF(914.4, 7620) << 300 << QSize(10800, 90000);
    QTest::newRow("letter at 72 dpi") << QSizeF(215.9, 279.4) << 72 << QSize(612, 792);
}

void tst_PosterExporter::pixelSize()
{
    QFETCH(QSizeF, posterSize);
    QFETCH(int, dotsPerInch);
    QFETCH(QSize, pixels);
    QCOMPARE(PosterExporter::pixelSizeFor(posterSize, dotsPerInch), pixels);
}

void tst_PosterExporter::pdfPages_data()
{
    QTest::addColumn<QSizeF>("posterSize");
    QTest::addColumn<QList<QRectF>>("pages");

    // A page is at most 5080 mm long; a length that passes 5080 only by a rounding error still
    // gives one page.
    QTest::newRow("one page") << QSizeF(100, 50) << QList<QRectF>{{0, 0, 100, 50}};
    QTest::newRow("exactly the limit") << QSizeF(914.4, 5080) << QList<QRectF>{{0, 0, 914.4, 5080}};
    QTest::newRow("rounding past the limit")
        << QSizeF(914.4, 5080.0000000001) << QList<QRectF>{{0, 0, 914.4, 5080.0000000001}};
    // 7620 mm gives a full 5080 mm page and the rest, 2540 mm; the landscape 12000 mm poster is
    // cut along its width into 5080, 5080 and 12000 − 10160 = 1840 mm.
    QTest::newRow("300 in banner")
        << QSizeF(914.4, 7620) << QList<QRectF>{{0, 0, 914.4, 5080}, {0, 5080, 914.4, 2540}};
    QTest::newRow("landscape banner, three pages")
        << QSizeF(12000, 900)
        << QList<QRectF>{{0, 0, 5080, 900}, {5080, 0, 5080, 900}, {10160, 0, 1840, 900}};
}

void tst_PosterExporter::pdfPages()
{
    QFETCH(QSizeF, posterSize);
    QFETCH(QList<QRectF>, pages);
    const QList<QRectF> actual = PosterExporter::pdfPages(posterSize);
    QCOMPARE(actual.size(), pages.size());
    // Edges are compared within 1e-6 mm, not exactly, so floating-point error in the page
    // positions does not fail the test.
    for (qsizetype index = 0; index < pages.size(); ++index) {
        QVERIFY2(qAbs(actual.at(index).left() - pages.at(index).left()) < 1e-6
                     && qAbs(actual.at(index).top() - pages.at(index).top()) < 1e-6
                     && qAbs(actual.at(index).width() - pages.at(index).width()) < 1e-6
                     && qAbs(actual.at(index).height() - pages.at(index).height()) < 1e-6,
                 qPrintable(QString::number(index)));
    }
}

void tst_PosterExporter::pngOfKnownItems()
{
    // A hairline is thinner than any pixel; the pixels it crosses are ink all the same.
    auto *line = new DrawingItem(m_scene->currentLayer());
    // A 50 mm line placed at (20, 40) mm, which at 10 pixels to the millimetre lies on row 400
    // from column 200 to 700.
    line->setPoints({{0, 0}, {50, 0}});
    line->setPenWidth(0.0);
    line->setBrushStyle(Qt::NoBrush);
    line->setPosition(QPointF(20, 40));
    QVERIFY(m_scene->addCanvasItemToCurrentLayer(line));
    const QString path = m_folder.filePath(QStringLiteral("poster.png"));
    PosterExporter exporter(m_scene.get());
    exporter.setDotsPerInch(254); // ten pixels to the millimetre
    QVERIFY2(exporter.exportTo(path, Format::Png), qPrintable(exporter.errorString()));

    QImage image(path);
    QCOMPARE(image.size(), QSize(1000, 500));
    QCOMPARE(image.depth(), 1); // black and white only
    // Ten pixels a millimetre is 10000 pixels a metre.
    QCOMPARE(image.dotsPerMeterX(), 10000);
    QCOMPARE(image.pixelColor(500, 250), QColor(Qt::black)); // the block
    // The block covers columns 400 to 599 and rows 200 to 299, so column 399 is paper and column
    // 400 is ink.
    QCOMPARE(image.pixelColor(399, 250), QColor(Qt::white));
    QCOMPARE(image.pixelColor(400, 250), QColor(Qt::black));
    QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white)); // paper, not the screen's colour
    // Row 100 is the top margin at 10 mm; a margin or grid line there would put ink on it, and the
    // block and the line both lie lower.
    for (int x = 0; x < image.width(); ++x)
        QCOMPARE(image.pixelColor(x, 100), QColor(Qt::white)); // no margin line
    // The rows on either side of the line's centre are checked as well, since a hairline may land
    // on a neighbouring row; x starts 10 pixels in from one end, stops 10 short of the other and
    // steps by 40.
    const int lineY = int(line->sceneBoundingRect().center().y() * 10.0);
    const int lineLeft = int(line->sceneBoundingRect().left() * 10.0);
    for (int x = lineLeft + 10; x < lineLeft + 490; x += 40) {
        const QList<QColor> across{image.pixelColor(x, lineY - 1), image.pixelColor(x, lineY),
                                   image.pixelColor(x, lineY + 1)};
        QVERIFY2(across.contains(QColor(Qt::black)), qPrintable(QString::number(x)));
    }
    // The scene must not be left in output mode after the export.
    QVERIFY(!m_scene->isOutputMode());
}

void tst_PosterExporter::colourStartsTheImageAgain_data()
{
    QTest::addColumn<bool>("toFile");
    QTest::newRow("file") << true;
    QTest::newRow("buffer") << false;
}

void tst_PosterExporter::colourStartsTheImageAgain()
{
    QFETCH(bool, toFile);
    // Far down the poster, so that black and white bands were written before it shows.
    m_scene->addRect(QRectF(10, 45, 10, 4), Qt::NoPen, Qt::red);
    PosterExporter exporter(m_scene.get());
    exporter.setDotsPerInch(254);
    // Bands of 37 rows of 1000 pixels at 4 bytes a pixel; the red rectangle covers rows 450 to
    // 489, so it first shows in the thirteenth band, rows 444 to 480.
    exporter.setBandBytes(37 * 4 * 1000);
    QImage image;
    if (toFile) {
        const QString path = m_folder.filePath(QStringLiteral("colour.png"));
        QVERIFY2(exporter.exportTo(path, Format::Png), qPrintable(exporter.errorString()));
        image.load(path);
    } else {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // Bytes already in the device must stay ahead of the PNG, so writePng has to write from
        // the current position; mid(4) drops them before decoding.
        buffer.write("kept");
        QVERIFY2(exporter.writePng(&buffer), qPrintable(exporter.errorString()));
        QVERIFY(buffer.data().startsWith("kept\x89PNG"));
        image.loadFromData(buffer.data().mid(4));
    }
    QCOMPARE(image.size(), QSize(1000, 500));
    // Inside the red rectangle, which covers columns 100 to 199 and rows 450 to 489.
    QCOMPARE(image.pixelColor(150, 470), QColor(Qt::red));
    QCOMPARE(image.pixelColor(500, 250), QColor(Qt::black));
    QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white));
}

void tst_PosterExporter::bandedPngEqualsWholeRender_data()
{
    QTest::addColumn<double>("penWidth");
    QTest::addColumn<bool>("exact");

    // Filled and stroked outlines are rasterised alike wherever the band starts.
    QTest::newRow("outlines of 0.7 mm") << 0.7 << true;
    QTest::newRow("outlines of 3 mm") << 3.0 << true;
    // A hairline is drawn by Qt's cosmetic line stepper from where the line enters the image, so
    // a line entering a band at its top may pick the other pixel of a tie.
    QTest::newRow("hairlines") << 0.0 << false;
}

void tst_PosterExporter::bandedPngEqualsWholeRender()
{
    QFETCH(double, penWidth);
    QFETCH(bool, exact);

    // A fresh scene without the margins and grid of init(), holding three blocks, two of them
    // turned so that slanted edges cross band boundaries.
    m_scene = std::make_unique<Scene>();
    m_scene->setPosterSize(QSizeF(100, 50));
    addBlock(*m_scene, QRectF(40, 20, 20, 10), 0.0, penWidth);
    addBlock(*m_scene, QRectF(10, 5, 30, 12), 33.0, penWidth);
    addBlock(*m_scene, QRectF(70, 30, 15, 15), -12.0, penWidth);
    const int dotsPerInch = 300;
    const QSize size = PosterExporter::pixelSizeFor(m_scene->posterSize(), dotsPerInch);
    // The reference: the whole poster painted at once by PosterRenderer onto white, at the same
    // pixel size the exporter uses.
    QImage whole(size, QImage::Format_RGB32);
    whole.fill(Qt::white);
    {
        PosterRenderer renderer(m_scene.get());
        QPainter painter(&whole);
        renderer.render(&painter, QRectF(QPointF(), size), renderer.posterRect());
    }

    const QString path = m_folder.filePath(QStringLiteral("banded.png"));
    PosterExporter exporter(m_scene.get());
    exporter.setDotsPerInch(dotsPerInch);
    exporter.setBandBytes(37 * 4 * size.width()); // 37-row bands, the last one shorter
    int bands = 0;
    // The handler records the total band count and lets the export go on as long as done does not
    // pass total.
    exporter.setProgressHandler([&bands](int done, int total) {
        bands = total;
        return done <= total;
    });
    QVERIFY2(exporter.exportTo(path, Format::Png), qPrintable(exporter.errorString()));
    // 50 mm at 300 dpi is 590.55, rounded to 591 rows, so (591 + 36) / 37 = 16 bands: 15 of 37
    // rows and a last one of 36.
    QCOMPARE(bands, (size.height() + 36) / 37);

    const QImage banded = QImage(path).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(banded.size(), size);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (banded.pixel(x, y) == whole.pixel(x, y))
                continue;
            // A seam or a shifted item would differ away from any edge too.
            const QString where = QStringLiteral("%1, %2").arg(x).arg(y);
            QVERIFY2(!exact, qPrintable(where));
            // For hairlines a differing pixel passes only where the whole render changes colour
            // within one pixel of it.
            QVERIFY2(onEdge(whole, x, y), qPrintable(where));
        }
    }
}

void tst_PosterExporter::pngWiderAndTallerThanQtPaints_data()
{
    QTest::addColumn<QSizeF>("posterSize");
    QTest::addColumn<QRectF>("block");
    QTest::addColumn<QPoint>("inside");

    // At 300 dpi: 35,433 x 59 pixels with the block past column 32,767, and 59 x 35,433
    // pixels with the block past row 32,767.
    QTest::newRow("landscape banner")
        << QSizeF(3000, 5) << QRectF(2900, 1, 50, 3) << QPoint(34800, 30);
    QTest::newRow("narrow and tall")
        << QSizeF(5, 3000) << QRectF(1, 2900, 3, 50) << QPoint(30, 34800);
}

void tst_PosterExporter::pngWiderAndTallerThanQtPaints()
{
    QFETCH(QSizeF, posterSize);
    QFETCH(QRectF, block);
    QFETCH(QPoint, inside);

    m_scene = std::make_unique<Scene>();
    m_scene->setPosterSize(posterSize);
    addBlock(*m_scene, block);
    const QString path = m_folder.filePath(QStringLiteral("long.png"));
    PosterExporter exporter(m_scene.get());
    exporter.setDotsPerInch(300);
    QVERIFY2(exporter.exportTo(path, Format::Png), qPrintable(exporter.errorString()));
    QImageReader reader(path);
    // A limit of 0 lifts QImageReader's allocation limit, so the reader does not refuse the image
    // because of its size.
    reader.setAllocationLimit(0);
    const QImage image = reader.read();
    QCOMPARE(image.size(), PosterExporter::pixelSizeFor(posterSize, 300));
    QCOMPARE(image.pixelColor(inside), QColor(Qt::black));
    // The bottom-right pixel lies past the block, so it must be paper.
    QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1), QColor(Qt::white));
}

void tst_PosterExporter::pdfPagesInTheFile()
{
    // 6000 mm is longer than one 5080 mm page, so the PDF should hold one page of 5080 mm and one
    // of 920 mm.
    m_scene->setPosterSize(QSizeF(300, 6000));
    const QString path = m_folder.filePath(QStringLiteral("banner.pdf"));
    PosterExporter exporter(m_scene.get());
    QVERIFY2(exporter.exportTo(path, Format::Pdf), qPrintable(exporter.errorString()));

    const QByteArray pdf = readAll(path);
    QVERIFY(pdf.startsWith("%PDF-"));
    static const QRegularExpression mediaBox(
        QStringLiteral(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])"));
    QList<QSizeF> pages;
    // MediaBox sizes are in points, and × 25.4 / 72 turns them into millimetres. Reading the file
    // as Latin-1 maps every byte to one character, so binary streams cannot break the search.
    for (const QRegularExpressionMatch &match : mediaBox.globalMatch(QString::fromLatin1(pdf)))
        pages.append(QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) * 25.4
                     / 72.0);
    QCOMPARE(pages.size(), 2);
    const QList<QSizeF> expected{{300, 5080}, {300, 920}};
    for (int index = 0; index < 2; ++index) {
        // Half a millimetre of slack lets each page size differ a little from 5080 or 920 mm after
        // the conversion to points and back.
        QVERIFY2(qAbs(pages.at(index).width() - expected.at(index).width()) < 0.5
                     && qAbs(pages.at(index).height() - expected.at(index).height()) < 0.5,
                 qPrintable(QStringLiteral("page %1: %2 x %3")
                                .arg(index)
                                .arg(pages.at(index).width())
                                .arg(pages.at(index).height())));
    }
    // Vector output: no image of the poster, only paths.
    QVERIFY(!pdf.contains("/Subtype /Image"));
}

void tst_PosterExporter::svgSizeInMillimetres()
{
    // A width with three decimals checks that the millimetre size is written as given, not
    // rounded.
    m_scene->setPosterSize(QSizeF(593.725, 50));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PosterExporter exporter(m_scene.get());
    QVERIFY(exporter.writeSvg(&buffer));
    const QString svg = QString::fromUtf8(buffer.data());
    QVERIFY2(svg.contains(QStringLiteral("width=\"593.725mm\"")), qPrintable(svg.left(600)));
    QVERIFY(svg.contains(QStringLiteral("height=\"50mm\"")));
    // The viewBox spans the poster in millimetres, so one SVG user unit is one millimetre.
    QVERIFY(svg.contains(QStringLiteral("viewBox=\"0 0 593.725 50\"")));
    QVERIFY(svg.contains(QStringLiteral("<path")));
    QVERIFY(!svg.contains(QStringLiteral("<image")));
}

void tst_PosterExporter::cancelledOrFailedExportLeavesNoFile_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<bool>("cancel");

    // In the cancelled rows an older file already sits at the target and the handler refuses every
    // progress report; the last row cannot create its target, so it fails with an error and is not
    // counted as cancelled.
    QTest::newRow("png cancelled") << Format::Png << true;
    QTest::newRow("pdf cancelled") << Format::Pdf << true;
    QTest::newRow("svg cancelled") << Format::Svg << true;
    QTest::newRow("png into a missing folder") << Format::Png << false;
}

void tst_PosterExporter::cancelledOrFailedExportLeavesNoFile()
{
    QFETCH(Format, format);
    QFETCH(bool, cancel);

    const QString folder = cancel ? m_folder.path() : m_folder.filePath(QStringLiteral("missing"));
    const QString path = folder + QStringLiteral("/older.out");
    if (cancel) {
        QFile older(path);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("older");
    }
    // This listing also holds files that earlier tests left in m_folder; getting the same list
    // afterwards shows that no new or partial file was left behind.
    const QStringList before = QDir(m_folder.path()).entryList(QDir::Files);

    PosterExporter exporter(m_scene.get());
    exporter.setProgressHandler([](int, int) { return false; });
    QVERIFY(!exporter.exportTo(path, format));
    QCOMPARE(exporter.wasCancelled(), cancel);
    // A cancel leaves errorString empty, and a failure to write sets it.
    QCOMPARE(exporter.errorString().isEmpty(), cancel);
    QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files), before);
    // The older file must still hold its own bytes, neither overwritten nor truncated.
    if (cancel)
        QCOMPARE(readAll(path), QByteArray("older"));
    QVERIFY(!m_scene->isOutputMode());
}

QTEST_MAIN(tst_PosterExporter)
#include "tst_posterexporter.moc"
