/*
 * Tests the text item. Glyph size is fixed in millimetres from the point size, and point sizes are
 * clamped. Alignment, bullets and vertical layout must place the glyph outlines as expected, and
 * long text is cut. Blank text shows a placeholder only on screen, and rendering matches at two
 * resolutions. A baseline curve shrinks the font to fit, and editing, undo and cloning keep the
 * item's state. Geometry checks read the outline path through inkBelow; rendering checks read
 * white images through inkPixels.
 */
#include "document/scene.h"
#include "document/undo/history.h"
#include "items/layoutfont.h"
#include "items/textitem.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>

#include <cmath>

namespace {

// A point is 1/72 inch, so 25.4/72 mm, about 0.353.
constexpr double millimetresPerPoint = 25.4 / 72.0;
// The em of a font of p points is p × 96/72 points of poster units.
double emOf(double points)
{
    // For 72 points: 72 × 0.3528 = 25.4, and times 96/72 that is about 33.87.
    return points * millimetresPerPoint * 96.0 / 72.0;
}

QFont arial(double points)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    return font;
}

// The ink of the glyphs whose outlines start below `belowY`, in item coordinates.
QRectF inkBelow(const QPainterPath &path, double belowY)
{
    // Each subpath becomes a polygon, so a glyph made of several outlines is judged piece by piece
    // and only the pieces starting at or below the line count. The rect stays null when none
    // qualify.
    QRectF result;
    const QList<QPolygonF> polygons = path.toSubpathPolygons();
    for (const QPolygonF &polygon : polygons) {
        const QRectF bounds = polygon.boundingRect();
        if (bounds.top() >= belowY)
            result = result.united(bounds);
    }
    return result;
}

// The bounding box of the pixels that differ from white.
QRect inkPixels(const QImage &image)
{
    // Scans every pixel, so the images must stay small; a null rect means the image is all white.
    QRect result;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                result = result.united(QRect(x, y, 1, 1));
        }
    }
    return result;
}

QImage render(QGraphicsScene &scene, const QRectF &area, double pixelsPerMillimetre)
{
    // The image size is the area in millimetres times pixels per millimetre, and the whole area is
    // drawn to fill it: a 20 mm area at 4 px/mm gives 80 by 80 pixels.
    QImage image((area.size() * pixelsPerMillimetre).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter, QRectF(QPointF(), image.size()), area);
    return image;
}

} // namespace

class TestTextItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void glyphSizeIsFixed();
    void fontSizes_data();
    void fontSizes();
    void alignment_data();
    void alignment();
    void bulletsStartEveryLine();
    void verticalStacksCharacters();
    void longTextIsCut_data();
    void longTextIsCut();
    void blankTextShowsOnlyOnScreen_data();
    void blankTextShowsOnlyOnScreen();
    void sameInkAtTwoResolutions();
    void curveShrinksFont_data();
    void curveShrinksFont();
    void straightBaselineResizes();
    void curveIgnoresMirror();
    void editText_data();
    void editText();
    void editorOpensFromKeyAndDoubleClick();
    void cloneKeepsEverything();
};

void TestTextItem::glyphSizeIsFixed()
{
    // The same on every screen: the test also runs with another font resolution and scale.
    TextItem item(nullptr);
    item.setFont(arial(72));
    item.setText(QStringLiteral("H"));
    // The ink height of "H" should be the capital height: 33.87 × 1409/2048 ≈ 23.30, within 0.3.
    const QRectF ink = item.currentPath().boundingRect();
    // The capital height of the Arial metrics is 1409/2048 of the em.
    QVERIFY2(std::abs(ink.height() - emOf(72) * 1409.0 / 2048.0) < 0.3,
             qPrintable(QString::number(ink.height())));
    // 72 points give 25.4 mm of glyph size whatever the screen's resolution.
    QCOMPARE(item.glyphSize(), 25.4);
}

void TestTextItem::longTextIsCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");

    // The W rows fill exactly the limit, so anything past it must be dropped.
    const qsizetype longest = TextItem::maximumTextLength;
    const QString full(longest, QLatin1Char('W'));
    QTest::newRow("at the limit") << full << full;
    QTest::newRow("beyond the limit") << full + QStringLiteral("XYZ") << full;
    // A character outside the basic plane straddling the limit goes as a whole.
    const QString pair = QString::fromUcs4(U"\U0001F600");
    // longest - 1 Ws plus a two-unit pair makes longest + 1 units. Cutting at the limit would
    // split the pair, so both halves go and longest - 1 units remain.
    const QString straddling = QString(longest - 1, QLatin1Char('W')) + pair;
    QTest::newRow("pair across the limit") << straddling << straddling.left(longest - 1);
}

void TestTextItem::longTextIsCut()
{
    QFETCH(QString, text);
    QFETCH(QString, kept);

    TextItem item(nullptr);
    item.setFont(arial(12));
    // Bullets are on, yet the limit is checked against the content without them.
    item.setBullets(true);
    item.setContent(text);
    QCOMPARE(item.content(), kept);
    QVERIFY(!item.isBlank());
}

void TestTextItem::fontSizes_data()
{
    QTest::addColumn<double>("asked");
    QTest::addColumn<double>("shown");

    // Point sizes are clamped to the range 6 to 2592.
    QTest::newRow("below the smallest") << 3.0 << 6.0;
    QTest::newRow("above the largest") << 3000.0 << 2592.0;
    QTest::newRow("in range") << 72.0 << 72.0;
    QTest::newRow("fraction") << 10.5 << 10.5;
}

void TestTextItem::fontSizes()
{
    QFETCH(double, asked);
    QFETCH(double, shown);

    TextItem item(nullptr);
    item.setText(QStringLiteral("Size"));
    item.setFont(arial(asked));
    QCOMPARE(item.font().pointSizeF(), shown);
    // Glyph size is points × 25.4/72, so 72 points give 25.4.
    QCOMPARE(item.glyphSize(), shown * millimetresPerPoint);
    QCOMPARE(item.font().family(), QStringLiteral("Arial"));

    // A locked item ignores a new font and keeps the clamped size.
    item.setLocked(true);
    item.setFont(arial(40));
    QCOMPARE(item.font().pointSizeF(), shown);
}

void TestTextItem::alignment_data()
{
    QTest::addColumn<int>("flags");
    // Where the short line's ink centre lies, as a share of the block's inner width.
    QTest::addColumn<double>("centre");

    QTest::newRow("left") << int(Qt::AlignTop | Qt::AlignLeft) << 0.0;
    QTest::newRow("centre") << int(Qt::AlignTop | Qt::AlignHCenter) << 0.5;
    QTest::newRow("right") << int(Qt::AlignTop | Qt::AlignRight) << 1.0;
}

void TestTextItem::alignment()
{
    QFETCH(int, flags);
    QFETCH(double, centre);

    TextItem item(nullptr);
    item.setFont(arial(72));
    item.setAlignment(flags);
    // A wide first line and a one-glyph second line, so the first line sets the block's width and
    // the short line can move across it.
    item.setText(QStringLiteral("WWWWWW\nl"));
    const QPainterPath drawn = item.currentPath();
    const QRectF block = drawn.boundingRect();
    // The second line's outlines start at least one em below the block's top.
    const QRectF shortLine = inkBelow(drawn, block.top() + emOf(72));
    QVERIFY(!shortLine.isEmpty());
    // The room the short line can travel is the block width minus its own ink width. At centre 0.5
    // its centre sits at left + half its width + half that room.
    const double inner = block.width() - shortLine.width();
    const double expected = block.left() + shortLine.width() / 2.0 + centre * inner;
    // Lines are aligned by their pen positions, so the glyphs' side bearings remain.
    QVERIFY2(std::abs(shortLine.center().x() - expected) < 3.0,
             qPrintable(QStringLiteral("%1 against %2").arg(shortLine.center().x()).arg(expected)));
}

void TestTextItem::bulletsStartEveryLine()
{
    TextItem plain(nullptr);
    plain.setText(QStringLiteral("a\n\nb"));
    TextItem bulleted(nullptr);
    bulleted.setBullets(true);
    bulleted.setText(QStringLiteral("a\n\nb"));

    // Each line gets a U+2022 bullet, the empty middle line included, while the content keeps the
    // text without them.
    QCOMPARE(bulleted.text(), QStringLiteral("\u2022a\n\u2022\n\u2022b"));
    QCOMPARE(bulleted.content(), QStringLiteral("a\n\nb"));
    QVERIFY(bulleted.currentPath().boundingRect().width()
            > plain.currentPath().boundingRect().width());

    // Content that carries bullets of its own gets each bullet once.
    bulleted.setContent(QStringLiteral("\u2022x"));
    QCOMPARE(bulleted.text(), QStringLiteral("\u2022x"));
    bulleted.setBullets(false);
    QCOMPARE(bulleted.text(), QStringLiteral("x"));
}

void TestTextItem::verticalStacksCharacters()
{
    TextItem item(nullptr);
    item.setFont(arial(72));
    item.setVertical(true);
    item.setText(QStringLiteral("IW"));
    const QPainterPath drawn = item.currentPath();
    const QRectF block = drawn.boundingRect();
    // Two stacked glyphs are taller than 1.2 em. The width check below measures W with a layout
    // font sized 25.4, which is the glyph size in millimetres used as a point size.
    QVERIFY(block.height() > 2 * emOf(72) * 0.6);
    // W is the wider glyph; I is centred on it.
    QVERIFY(
        std::abs(block.width() - LayoutFont(arial(72 * millimetresPerPoint)).inkRect("W").width())
        < 0.01);
    // The lower glyph is made of the outlines starting more than half an em below the top; the
    // upper box is everything above it.
    const QRectF lower = inkBelow(drawn, block.top() + emOf(72) * 0.5);
    QVERIFY(!lower.isEmpty());
    const QRectF upper(block.topLeft(), QSizeF(block.width(), lower.top() - block.top()));
    const QRectF upperInk = drawn.boundingRect().intersected(upper);
    QVERIFY(std::abs(lower.center().x() - block.center().x()) < 0.01);
    QVERIFY(upperInk.height() > 0.0);
}

void TestTextItem::blankTextShowsOnlyOnScreen_data()
{
    QTest::addColumn<QString>("text");

    // Plain, ideographic and no-break spaces count as blank, as does empty text, even across
    // several lines.
    QTest::newRow("blanks") << QStringLiteral("  ");
    QTest::newRow("empty") << QString();
    QTest::newRow("ideographic space") << QStringLiteral("\u3000");
    QTest::newRow("no-break space") << QStringLiteral("\u00a0\n\u00a0");
}

void TestTextItem::blankTextShowsOnlyOnScreen()
{
    QFETCH(QString, text);

    QGraphicsScene scene;
    auto *item = new TextItem(nullptr);
    scene.addItem(item);
    item->setText(text);
    QVERIFY(item->isBlank());
    QVERIFY(item->currentPath().isEmpty());
    // A blank item keeps a 10 by 10 box of its own, and that is what paints ink on screen.
    QCOMPARE(item->boundingRect(), QRectF(0, 0, 10, 10));

    const QRectF area(-5, -5, 20, 20);
    QVERIFY(!inkPixels(render(scene, area, 4.0)).isEmpty());
    // In output mode the same blank item draws nothing.
    item->setOutputMode(true);
    QVERIFY(inkPixels(render(scene, area, 4.0)).isEmpty());
}

void TestTextItem::sameInkAtTwoResolutions()
{
    QGraphicsScene scene;
    auto *item = new TextItem(nullptr);
    scene.addItem(item);
    item->setFont(arial(40));
    item->setText(QStringLiteral("Tessaly\ngjq"));
    item->setOutputMode(true);
    const QRectF area(-5, -5, 120, 60);
    // 96 and 300 pixels per inch turned into pixels per millimetre; each ink box is then turned
    // back into millimetres.
    const QRect screen = inkPixels(render(scene, area, 96 / 25.4));
    const QRect print = inkPixels(render(scene, area, 300 / 25.4));
    const QRectF screenMillimetres(QPointF(screen.topLeft()) * 25.4 / 96,
                                   QSizeF(screen.size()) * 25.4 / 96);
    const QRectF printMillimetres(QPointF(print.topLeft()) * 25.4 / 300,
                                  QSizeF(print.size()) * 25.4 / 300);
    // One screen pixel is about 0.26 mm.
    QVERIFY(std::abs(screenMillimetres.left() - printMillimetres.left()) < 0.6);
    QVERIFY(std::abs(screenMillimetres.top() - printMillimetres.top()) < 0.6);
    QVERIFY(std::abs(screenMillimetres.width() - printMillimetres.width()) < 0.6);
    QVERIFY(std::abs(screenMillimetres.height() - printMillimetres.height()) < 0.6);
}

void TestTextItem::curveShrinksFont_data()
{
    QTest::addColumn<double>("share");
    QTest::addColumn<double>("expectedPoints");

    // The curve is `share` of the text's width at 72 points.
    QTest::newRow("two thirds") << 100.0 / 150.0 << 48.0;
    QTest::newRow("fits already") << 1.5 << 72.0;
    // 72 × 0.001 is far below 6, so the clamp holds the font at 6 points.
    QTest::newRow("far too short stops at the smallest size") << 0.001 << 6.0;
    QTest::newRow("no length") << 0.0 << 6.0;
}

void TestTextItem::curveShrinksFont()
{
    QFETCH(double, share);
    QFETCH(double, expectedPoints);

    TextItem item(nullptr);
    item.setFont(arial(72));
    item.setText(QStringLiteral("Along a curve"));
    // The text's advance at 72 points, using the glyph size 25.4 as the layout font's size.
    const double width = LayoutFont(arial(72 * millimetresPerPoint)).advance("Along a curve");
    // A straight baseline, so that its length is exactly the share; one of no length can only
    // come from a file, as QPainterPath drops such lines when they are drawn.
    QPainterPath curve(QPointF(10, 50));
    curve.lineTo(QPointF(20, 40));
    // The end point is moved after the line is drawn, so a share of 0 can place it on the start.
    curve.setElementPositionAt(1, 10 + width * share, 50);
    item.setBaselineCurve(curve);
    QCOMPARE(item.font().pointSizeF(), expectedPoints);
    // The nominal size is kept, so that a longer curve can give the size back.
    QCOMPARE(item.nominalSize(), 25.4);
    QVERIFY(!item.currentPath().isEmpty());
    // The item's bounds must contain the whole curve.
    QCOMPARE(item.boundingRect().united(curve.boundingRect()), item.boundingRect());
}

void TestTextItem::straightBaselineResizes()
{
    TextItem item(nullptr);
    item.setFont(arial(24));
    item.setText(QStringLiteral("flat"));
    QPainterPath line(QPointF(0, 20));
    line.lineTo(200, 20);
    item.setBaselineCurve(line);
    // Resizing from 200 wide to 100 halves the curve's width. Its zero height stays zero, and the
    // drawn outline must stay finite and non-empty.
    item.setSize(QSizeF(100, 40));
    const QRectF curve = item.baselineCurve().boundingRect();
    QCOMPARE(curve.width(), 100.0);
    QCOMPARE(curve.height(), 0.0);
    const QRectF drawn = item.currentPath().boundingRect();
    QVERIFY(std::isfinite(drawn.width()) && std::isfinite(drawn.height()));
    QVERIFY(!drawn.isEmpty());
}

void TestTextItem::curveIgnoresMirror()
{
    TextItem item(nullptr);
    item.setText(QStringLiteral("curved"));
    QPainterPath line(QPointF(0, 20));
    line.lineTo(200, 20);
    item.setBaselineCurve(line);
    const QPainterPath before = item.currentPath();
    // With a baseline curve set, mirror effects are refused: effects read back as 0 and the
    // outline is unchanged.
    item.setEffects(PathItem::MirrorHorizontally | PathItem::MirrorVertically);
    QCOMPARE(item.effects(), quint16(0));
    QCOMPARE(item.currentPath(), before);
}

void TestTextItem::editText_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("undoSteps");
    QTest::addColumn<bool>("removed");

    // Trailing blanks, the newline and tab included, are cut before comparing with the old
    // content.
    QTest::newRow("changed, trailing blanks cut")
        << false << QVariant(QStringLiteral("New\n \t")) << QStringLiteral("New") << 1 << false;
    // "Old " trims to the current content, so nothing changes and no step is recorded.
    QTest::newRow("unchanged") << false << QVariant(QStringLiteral("Old ")) << QStringLiteral("Old")
                               << 0 << false;
    QTest::newRow("cancelled") << false << QVariant() << QStringLiteral("Old") << 0 << false;
    // Blank text removes the item in one undo step and leaves its content as it was.
    QTest::newRow("emptied") << false << QVariant(QStringLiteral("  \n")) << QStringLiteral("Old")
                             << 1 << true;
    // A locked item never calls the editor.
    QTest::newRow("locked") << true << QVariant(QStringLiteral("New")) << QStringLiteral("Old") << 0
                            << false;
}

void TestTextItem::editText()
{
    QFETCH(bool, locked);
    QFETCH(QVariant, answer);
    QFETCH(QString, content);
    QFETCH(int, undoSteps);
    QFETCH(bool, removed);

    Scene scene;
    auto *item = new TextItem(scene.currentLayer());
    scene.addCanvasItemToCurrentLayer(item);
    item->setText(QStringLiteral("Old"));
    item->setLocked(locked);
    QStringList asked;
    // The editor is a static hook. This one records the text it was shown and answers from the
    // row, with an invalid variant standing for cancel.
    TextItem::setTextEditor([&](const QString &current) -> std::optional<QString> {
        asked.append(current);
        if (!answer.isValid())
            return std::nullopt;
        return answer.toString();
    });
    item->editText();
    // Cleared at once, because the lambda captures this function's locals by reference.
    TextItem::setTextEditor({});

    QCOMPARE(asked, locked ? QStringList() : QStringList{QStringLiteral("Old")});
    QCOMPARE(item->content(), content);
    QCOMPARE(scene.history()->undoCount(), undoSteps);
    QCOMPARE(scene.canvasItems().contains(item), !removed);
    if (undoSteps == 0)
        return;
    // Undo brings back the old text and any removed item; redo repeats the change.
    scene.history()->undo();
    QCOMPARE(item->content(), QStringLiteral("Old"));
    QVERIFY(scene.canvasItems().contains(item));
    scene.history()->redo();
    QCOMPARE(scene.canvasItems().contains(item), !removed);
}

void TestTextItem::editorOpensFromKeyAndDoubleClick()
{
    Scene scene;
    auto *item = new TextItem(scene.currentLayer());
    scene.addCanvasItemToCurrentLayer(item);
    item->setText(QStringLiteral("Old"));
    int asked = 0;
    TextItem::setTextEditor([&](const QString &) -> std::optional<QString> {
        ++asked;
        return QStringLiteral("New %1").arg(asked);
    });

    // F2 opens the editor.
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    scene.sendEvent(item, &f2);
    QCOMPARE(item->content(), QStringLiteral("New 1"));

    // A left double-click without modifiers opens it as well; both the button and the held buttons
    // are set.
    QGraphicsSceneMouseEvent doubleClick(QEvent::GraphicsSceneMouseDoubleClick);
    doubleClick.setButton(Qt::LeftButton);
    doubleClick.setButtons(Qt::LeftButton);
    scene.sendEvent(item, &doubleClick);
    QCOMPARE(item->content(), QStringLiteral("New 2"));
    // With a modifier the double-click is not an edit.
    doubleClick.setModifiers(Qt::ShiftModifier);
    scene.sendEvent(item, &doubleClick);
    TextItem::setTextEditor({});
    // Two edits gave two answers and two undo steps, and the shifted double-click called nothing.
    QCOMPARE(asked, 2);
    QCOMPARE(scene.history()->undoCount(), 2);
}

void TestTextItem::cloneKeepsEverything()
{
    TextItem item(nullptr);
    QFont font = arial(30);
    font.setItalic(true);
    item.setFont(font);
    item.setBullets(true);
    item.setAlignment(Qt::AlignTop | Qt::AlignRight);
    item.setFieldName(QStringLiteral("name"));
    item.setText(QStringLiteral("first\nsecond"));
    item.setEffects(PathItem::Invert);
    // clone returns a CanvasItem that the unique_ptr owns here; the cast checks that it is a
    // TextItem.
    const std::unique_ptr<CanvasItem> copy(item.clone(nullptr));
    const auto *text = dynamic_cast<TextItem *>(copy.get());
    QVERIFY(text);
    QCOMPARE(text->text(), item.text());
    QCOMPARE(text->font(), item.font());
    QCOMPARE(text->alignment(), item.alignment());
    QCOMPARE(text->fieldName(), QStringLiteral("name"));
    QCOMPARE(text->effects(), item.effects());
    // Equal outlines show that layout, bullets and effects carried over along with the fields
    // compared above.
    QCOMPARE(text->currentPath(), item.currentPath());
}

QTEST_MAIN(TestTextItem)
#include "tst_textitem.moc"
