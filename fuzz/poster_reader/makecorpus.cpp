// Writes the seed posters of the poster reader's corpus into the folder given as argument: an
// empty poster, one with items on two layers, one with a hidden layer, one without preview
// image data worth decoding (a long banner), two with curves and drawings under every path
// effect, one with text items in every layout and one with every stock shape and line. The
// vector posters are wide and low, so that their previews stay small.
#include "document/file/posterwriter.h"
#include "document/layer.h"
#include "document/scene.h"
#include "items/curveitem.h"
#include "items/drawingitem.h"
#include "items/shapeitem.h"
#include "items/smartshape.h"
#include "items/stockshapes.h"
#include "items/stocksmartshapes.h"
#include "items/textitem.h"
#include "tests/support/testitem.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

// Opens the target and hands the scene to the poster writer; a file that cannot be opened counts
// as a failure just like a failed write, and main folds both into its exit status.
static bool writePoster(Scene &scene, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return PosterWriter(&scene).write(&file);
}

// A stock shape chosen by `index`, enlarged and placed.
static void addShape(Scene &scene, Layer *layer, int index, const QPointF &position)
{
    const QStringList names = StockShapes::names();
    auto *shape = new ShapeItem(layer);
    // A non-negative index wraps modulo the number of stock names, so the corpus can walk past the
    // end of the list: with five names, index 6 would pick the second one.
    shape->setShapeName(names.at(index % names.size()));
    shape->setBrushStyle(Qt::Dense4Pattern);
    shape->setScale(QPointF(2.0, 1.5));
    shape->setPosition(position);
    // The layer given to the constructor and the id given here are the same, so the shape is
    // registered on the layer it was created for, not on whichever layer is current.
    scene.addCanvasItem(shape, layer->id());
}

// Parameters that make each geometric effect reshape the path, then the effect code.
static void setEffects(PathItem *item, quint16 effects)
{
    item->setPerspectivePoint(QPointF(0.5, -1.5));
    item->setArchCentre(QPointF(0.5, 2.5));
    item->setDeflateAmount(QPointF(0.5, -0.3));
    item->setDeform(20.0, QPointF(5, -5), QPointF(50, 50), 40.0);
    item->setShadowOffset(QPointF(1.0, 1.0));
    item->setFrameWidth(0.5);
    // The effects argument is a bitmask, and callers OR two PathItem flags, such as Perspective |
    // Shadow, so that each poster combines effects with the parameters set above.
    item->setEffects(effects);
}

static void addCurve(Scene &scene, const QPointF &position, bool cubic, quint16 effects)
{
    auto *curve = new CurveItem(scene.currentLayer());
    // Seven points zigzag between y = -8 and y = 8 over 30 units; the caller's cubic flag is
    // passed on with them, and the curve poster sets it on two of its three curves.
    curve->setPoints({{0, 0}, {5, -8}, {10, 0}, {15, 8}, {20, 0}, {25, -4}, {30, 0}}, cubic);
    scene.addCanvasItem(curve, scene.currentLayer()->id());
    setEffects(curve, effects);
    curve->setBrushStyle(Qt::Dense4Pattern);
    // The 15 degree rotation keeps the stored curve from being axis aligned.
    curve->setRotation(15.0);
    curve->setPosition(position);
}

static void addDrawing(Scene &scene, const QPointF &position, quint16 effects)
{
    auto *drawing = new DrawingItem(scene.currentLayer());
    // The last point repeats the first, which closes the triangle (0,0), (12,3), (6,14).
    drawing->setPoints({{0, 0}, {12, 3}, {6, 14}, {0, 0}});
    scene.addCanvasItem(drawing, scene.currentLayer()->id());
    setEffects(drawing, effects);
    drawing->setPenWidth(1.5);
    // Unequal factors, 1.5 across and 0.75 down, make the x and y scales differ in the stored
    // record.
    drawing->setScale(QPointF(1.5, 0.75));
    drawing->setPosition(position);
}

// Returns the item so that addTexts can switch on bullets, vertical layout or a baseline curve
// after the item is on the current layer.
static TextItem *addText(Scene &scene, const QString &text, const QPointF &position)
{
    auto *item = new TextItem(scene.currentLayer());
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(24.0);
    item->setFont(font);
    item->setText(text);
    scene.addCanvasItem(item, scene.currentLayer()->id());
    item->setPosition(position);
    return item;
}

static void addTexts(Scene &scene)
{
    addText(scene, QStringLiteral("Plain"), QPointF(5.0, 5.0));
    // The newline gives two lines, so the bullets have more than one line to mark.
    TextItem *bulleted = addText(scene, QStringLiteral("one\ntwo"), QPointF(60.0, 5.0));
    bulleted->setBullets(true);
    bulleted->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    TextItem *vertical = addText(scene, QStringLiteral("Up"), QPointF(120.0, 5.0));
    vertical->setVertical(true);
    // TextItem is passed where a PathItem is expected, so vertical text also gets the effect
    // parameters and the shadow and arch bits.
    setEffects(vertical, PathItem::Shadow | PathItem::Arch);
    TextItem *curved = addText(scene, QStringLiteral("Curved text"), QPointF(160.0, 5.0));
    // The baseline runs from (0,20) to (80,20), bending through control points above and below it.
    QPainterPath curve(QPointF(0.0, 20.0));
    curve.cubicTo(QPointF(20.0, 0.0), QPointF(60.0, 40.0), QPointF(80.0, 20.0));
    curved->setBaselineCurve(curve);
    // A text of spaces only has nothing visible to draw.
    addText(scene, QStringLiteral("  "), QPointF(260.0, 5.0));
}

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    // The folder is only read from the argument, never created, so a missing folder makes every
    // write fail and the run exit with 1.
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Stays true only if every writePoster call below returns true.
    bool written = true;

    Scene empty;
    empty.setPosterSize(QSizeF(457.2, 609.6));
    written &= writePoster(empty, folder.filePath(QStringLiteral("empty.tzf")));

    Scene layered;
    layered.setPosterSize(QSizeF(600.0, 300.0));
    layered.setPaperWidth(914.4);
    layered.setMargins(QMarginsF(10.0, 10.0, 10.0, 10.0));
    addShape(layered, layered.currentLayer(), 1, QPointF(20.0, 20.0));
    // The first shape went onto the scene's initial layer; the next two are placed on `top`
    // explicitly.
    Layer *top = layered.createLayer(QStringLiteral("Text"));
    addShape(layered, top, 2, QPointF(100.0, 50.0));
    addShape(layered, top, 3, QPointF(200.0, 80.0));
    written &= writePoster(layered, folder.filePath(QStringLiteral("two-layers.tzf")));

    Scene hidden;
    hidden.setPosterSize(QSizeF(300.0, 300.0));
    addShape(hidden, hidden.currentLayer(), 4, QPointF(5.0, 5.0));
    // The layer is hidden after its shape is added, and a second layer is created above it, so the
    // hidden layer is not the poster's only layer.
    hidden.setLayerVisible(hidden.currentLayer(), false);
    hidden.createLayer(QStringLiteral("Top"));
    written &= writePoster(hidden, folder.filePath(QStringLiteral("hidden-layer.tzf")));

    Scene banner;
    banner.setPosterSize(QSizeF(7620.0, 593.725));
    banner.setOrientation(1);
    addShape(banner, banner.currentLayer(), 5, QPointF(1000.0, 100.0));
    written &= writePoster(banner, folder.filePath(QStringLiteral("banner.tzf")));

    Scene curves;
    curves.setPosterSize(QSizeF(600.0, 60.0));
    addCurve(curves, QPointF(10.0, 10.0), false, PathItem::Perspective | PathItem::Shadow);
    addCurve(curves, QPointF(60.0, 20.0), true, PathItem::Arch | PathItem::MirrorHorizontally);
    addCurve(curves, QPointF(110.0, 15.0), true, PathItem::Deform | PathItem::OutlineFrame);
    written &= writePoster(curves, folder.filePath(QStringLiteral("curves.tzf")));

    Scene drawings;
    drawings.setPosterSize(QSizeF(600.0, 60.0));
    addDrawing(drawings, QPointF(10.0, 10.0), PathItem::Deflate | PathItem::Invert);
    // Later items go to scene.currentLayer(), so the second drawing and the shape land on
    // whichever layer createLayer leaves current.
    drawings.createLayer(QStringLiteral("Top"));
    addDrawing(drawings, QPointF(80.0, 20.0), PathItem::MirrorVertically | PathItem::Arch);
    addShape(drawings, drawings.currentLayer(), 6, QPointF(150.0, 5.0));
    written &= writePoster(drawings, folder.filePath(QStringLiteral("drawings.tzf")));

    Scene shapes;
    shapes.setPosterSize(QSizeF(900.0, 60.0));
    for (int index = 0; index < StockShapes::names().size(); ++index)
        addShape(shapes, shapes.currentLayer(), index, QPointF(10.0 + 25.0 * index, 5.0));
    const QStringList lines = StockSmartShapes::names();
    for (int index = 0; index < lines.size(); ++index) {
        SmartShape *line = StockSmartShapes::create(lines.at(index));
        line->setPosition(QPointF(450.0 + 25.0 * index, 30.0));
        shapes.addCanvasItem(line, shapes.currentLayer()->id());
    }
    written &= writePoster(shapes, folder.filePath(QStringLiteral("shapes.tzf")));

    Scene texts;
    texts.setPosterSize(QSizeF(600.0, 60.0));
    addTexts(texts);
    written &= writePoster(texts, folder.filePath(QStringLiteral("texts.tzf")));

    // Wrong usage gives 2, any failed poster 1 and a complete corpus 0.
    return written ? 0 : 1;
}
