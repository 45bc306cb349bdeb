/*
 * Checks PosterRenderer, which puts a Scene into output mode while the renderer exists and
 * restores the scene afterwards. init sets blue ink on yellow paper for the screen, a 100 × 50 mm
 * poster with 10 mm margins and a visible grid, so anything leaking from the screen view shows up
 * in colour instead of black and white. Helpers add drawings, render the poster into one image or
 * band by band, and list the pixels where two renders differ.
 */
#include "testitem.h"

#include "app/config.h"
#include "document/grid.h"
#include "document/layer.h"
#include "document/posterrenderer.h"
#include "document/scene.h"
#include "items/drawingitem.h"

#include <QGraphicsPixmapItem>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <memory>

namespace {

const QColor screenInk(0, 0, 255);
const QColor screenPaper(255, 255, 0);
// Targets are filled with this first, so any pixel the renderer leaves untouched keeps it.
const QColor outside(10, 200, 10);

DrawingItem *addDrawing(Scene &scene, const QVector<QPointF> &points, const QPointF &position,
                        double penWidth, bool filled, double rotation = 0.0)
{
    auto *item = new DrawingItem(scene.currentLayer());
    item->setPoints(points);
    item->setPenWidth(penWidth);
    item->setBrushStyle(filled ? Qt::SolidPattern : Qt::NoBrush);
    item->setPosition(position);
    item->setRotation(rotation);
    // When the scene refuses the item it is deleted and null is returned; callers check the
    // result.
    if (!scene.addCanvasItemToCurrentLayer(item)) {
        delete item;
        return nullptr;
    }
    return item;
}

QImage renderWhole(PosterRenderer &renderer, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(outside);
    QPainter painter(&image);
    // The whole poster rectangle is mapped onto the whole image.
    renderer.render(&painter, QRectF(QPointF(), size), renderer.posterRect());
    return image;
}

// Paints the image band by band, each into its own small image, as the PNG export does.
QImage renderInBands(PosterRenderer &renderer, const QSize &size, int bandHeight)
{
    QImage whole(size, QImage::Format_RGB32);
    for (int top = 0; top < size.height(); top += bandHeight) {
        // The last band may be shorter: at 5 pixels per millimetre the image is 250 rows high and
        // 64-row bands end with one of 58.
        const int rows = std::min(bandHeight, size.height() - top);
        QImage band(size.width(), rows, QImage::Format_RGB32);
        band.fill(outside);
        {
            QPainter painter(&band);
            // Shifting up by top makes the band's first row show image row top, with the same
            // target and source as the whole render.
            painter.translate(0, -top);
            renderer.render(&painter, QRectF(QPointF(), size), renderer.posterRect());
        }
        // Band and whole image share width and format, so their rows are equally long and each
        // band row copies straight into place.
        for (int row = 0; row < rows; ++row)
            memcpy(whole.scanLine(top + row), band.constScanLine(row), band.bytesPerLine());
    }
    return whole;
}

// The pixels where two images of one size differ, listed as "x,y" for the failure message.
QStringList differences(const QImage &actual, const QImage &expected)
{
    QStringList positions;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y))
                positions.append(QStringLiteral("%1,%2").arg(x).arg(y));
        }
    }
    return positions;
}

} // namespace

class tst_PosterRenderer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void paintsForOutputAndRestoresTheScene();
    void paintsNothingOutsideThePoster();
    void bandsEqualOneWholeImage_data();
    void bandsEqualOneWholeImage();

private:
    std::unique_ptr<Scene> m_scene;
};

void tst_PosterRenderer::init()
{
    Config &config = Config::instance();
    config.setDefaults();
    config.setInkColor(screenInk);
    config.setPaperColor(screenPaper);
    m_scene = std::make_unique<Scene>();
    m_scene->setPosterSize(QSizeF(100, 50));
    m_scene->setMargins(QMarginsF(10, 10, 10, 10));
    // The grid is shown on screen so the render can prove it leaves it out.
    m_scene->showGrid(true);
}

void tst_PosterRenderer::paintsForOutputAndRestoresTheScene()
{
    DrawingItem *block = addDrawing(*m_scene, {{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}},
                                    QPointF(40, 20), 0.0, true);
    QVERIFY(block);
    block->graphicsItem()->setSelected(true);
    const QBrush background = m_scene->backgroundBrush();

    QImage image;
    {
        // While the renderer exists the scene is in output mode with nothing selected; the image
        // is 200 × 100 for the 100 × 50 poster, two pixels per millimetre, so the 10 mm margin
        // falls on row 20.
        PosterRenderer renderer(m_scene.get());
        QVERIFY(m_scene->isOutputMode());
        QVERIFY(!block->graphicsItem()->isSelected());
        QCOMPARE(renderer.posterRect(), QRectF(0, 0, 100, 50));
        image = renderWhole(renderer, QSize(200, 100));
    }

    // Ink black inside the block, paper white elsewhere: no margin line at 10 mm, no grid, no
    // highlight of the selection, no screen colours.
    QCOMPARE(image.pixelColor(100, 60), QColor(Qt::black));
    for (const QPoint &paper : {QPoint(20, 20), QPoint(5, 50), QPoint(100, 20), QPoint(190, 95)})
        QCOMPARE(image.pixelColor(paper), QColor(Qt::white));
    for (int x = 0; x < image.width(); ++x)
        QCOMPARE(image.pixelColor(x, 20), QColor(Qt::white)); // the top margin line's row

    // After the renderer goes out of scope the selection, background, paper, grid and configured
    // ink colour are back.
    QVERIFY(!m_scene->isOutputMode());
    QVERIFY(block->graphicsItem()->isSelected());
    QCOMPARE(m_scene->backgroundBrush(), background);
    QVERIFY(m_scene->paperItem()->isVisible());
    QVERIFY(m_scene->grid()->isVisible());
    QCOMPARE(Config::instance().inkColor(), screenInk);
}

void tst_PosterRenderer::paintsNothingOutsideThePoster()
{
    PosterRenderer renderer(m_scene.get());
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(outside);
    {
        QPainter painter(&image);
        // A source twice the poster's width, with the poster on its left half.
        renderer.render(&painter, QRectF(0, 0, 300, 100), QRectF(-25, 0, 150, 50));
    }
    // At two pixels per millimetre from the source's x = −25, pixel 10 is at −20 mm, before the
    // poster.
    QCOMPARE(image.pixelColor(10, 50), outside);
    // Pixel 100 is at 25 mm, on the paper.
    QCOMPARE(image.pixelColor(100, 50), QColor(Qt::white));
    // Pixel 280 is at 115 mm, past the poster's right edge.
    QCOMPARE(image.pixelColor(280, 50), outside);
}

void tst_PosterRenderer::bandsEqualOneWholeImage_data()
{
    QTest::addColumn<int>("bandHeight");
    QTest::addColumn<double>("pixelsPerMillimetre");

    // Bands of a single row, of 7 rows at 300 dots per inch (300 / 25.4 pixels per millimetre),
    // and of 64 rows at 5.
    QTest::newRow("one row") << 1 << 3.0;
    QTest::newRow("7 rows, odd scale") << 7 << 300.0 / 25.4;
    QTest::newRow("64 rows") << 64 << 5.0;
}

void tst_PosterRenderer::bandsEqualOneWholeImage()
{
    QFETCH(int, bandHeight);
    QFETCH(double, pixelsPerMillimetre);

    QVERIFY(addDrawing(*m_scene, {{0, 0}, {30, 0}, {30, 12}, {0, 12}, {0, 0}}, QPointF(12.3, 7.7),
                       0.0, true, 33.0));
    QVERIFY(addDrawing(*m_scene, {{0, 0}, {60, 25}, {10, 40}}, QPointF(20.5, 3.1), 1.3, false));
    QVERIFY(addDrawing(*m_scene, {{0, 0}, {80, 0}}, QPointF(5, 44.4), 0.0, false));
    QVERIFY(addDrawing(*m_scene, {{0, 0}, {15, 0}, {15, 15}, {0, 15}, {0, 0}}, QPointF(70, 20), 2.5,
                       false, -12.0));

    PosterRenderer renderer(m_scene.get());
    // Pixel size from the poster's 100 × 50 mm, for example 500 × 250 at 5 per millimetre.
    const QSize size = (renderer.posterRect().size() * pixelsPerMillimetre).toSize();
    const QImage whole = renderWhole(renderer, size);
    // The centre must be painted, so an empty render cannot pass by matching an empty banded
    // render.
    QVERIFY(whole.pixelColor(size.width() / 2, size.height() / 2) != outside);
    // A band moves the painter by whole pixels, which changes the last bits of the mapped
    // vertices; a rotated edge passing almost exactly through a pixel centre may then flip that
    // pixel. A seam, a lost or shifted band would differ in whole rows.
    const QStringList differing = differences(renderInBands(renderer, size, bandHeight), whole);
    // At most one differing pixel in 10000, which is 12 for 500 × 250; the message lists the first
    // 20 positions and the count.
    QVERIFY2(differing.size() <= whole.width() * whole.height() / 10000,
             qPrintable(differing.mid(0, 20).join(u' ')
                        + QStringLiteral(" (%1)").arg(differing.size())));
}

QTEST_MAIN(tst_PosterRenderer)
#include "tst_posterrenderer.moc"
