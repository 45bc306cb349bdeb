/*
 * Sends drag-enter and drop events at viewport point (50, 40) to a DisplayView and checks which
 * items reach its Scene, the undo history and the dialogs asked for. Each test gets a fresh scene
 * and view from init. DrawingBuilder supplies palette data as a three-point drawing, and clipArt
 * is a 20 x 10 SVG used as resource data. A DialogScript is made before a drop so the dialogs it
 * asks for can be counted through requests().
 */
#include "app/config.h"
#include "document/scene.h"
#include "document/undo/history.h"
#include "items/drawingitem.h"
#include "items/itembuilder.h"
#include "items/pathitembuildermimedata.h"
#include "items/resourcemodelmimedata.h"
#include "items/symbolitem.h"
#include "platform/dialogscript.h"
#include "view/displayview.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QTest>

namespace {

class DrawingBuilder : public ItemBuilder
{
public:
    CanvasItem *build() const override
    {
        auto *item = new DrawingItem(nullptr);
        item->setPoints({QPointF(0, 0), QPointF(40, 0), QPointF(40, 20)});
        return item;
    }
};

const QByteArray clipArt = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
                           R"(<rect width="20" height="10"/></svg>)";

} // namespace

class tst_ItemDrops : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void onlyItemDataOfTheRightClassIsAccepted();
    void resourcesBecomeSymbols();
    void paletteItemOnHiddenLayerIsDropped();

private:
    void drop(QMimeData *mimeData);

    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<DisplayView> m_view;
};

void tst_ItemDrops::init()
{
    Config::instance().setDefaults();
    // Snapping is off so dropped items land exactly at the mapped drop point.
    Config::instance().setSnapToGrid(false);
    // The old view goes before the scene it points at is replaced.
    m_view.reset();
    m_scene = std::make_unique<Scene>();
    m_scene->setPosterSize(QSizeF(400, 300));
    m_view = std::make_unique<DisplayView>();
    m_view->setScene(m_scene.get());
    m_view->resize(400, 300);
}

void tst_ItemDrops::drop(QMimeData *mimeData)
{
    // A drop reaches the widget that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(50, 40), Qt::CopyAction, mimeData, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &enter);
    QDropEvent event(QPointF(50, 40), Qt::CopyAction, mimeData, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &event);
}

void tst_ItemDrops::onlyItemDataOfTheRightClassIsAccepted()
{
    DrawingBuilder builder;
    PathItemBuilderMimeData palette({&builder});
    // The palette answers hasFormat for its exact format name only, yet lists no formats.
    QVERIFY(palette.hasFormat(QStringLiteral("application/pf-stockitemlist")));
    QVERIFY(!palette.hasFormat(QStringLiteral("application/pf-stockitemlist2")));
    QVERIFY(palette.formats().isEmpty());
    QDragEnterEvent enter(QPoint(50, 40), Qt::CopyAction | Qt::MoveAction, &palette, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    // Offered copy or move, the view chooses copy.
    QCOMPARE(enter.dropAction(), Qt::CopyAction);

    // The format name on data of another class does nothing.
    QMimeData impostor;
    impostor.setData(QStringLiteral("application/pf-stockitemlist"), QByteArray("1234"));
    drop(&impostor);
    QVERIFY(m_scene->canvasItems().isEmpty());
}

void tst_ItemDrops::resourcesBecomeSymbols()
{
    DialogScript script;
    // The broken entry is not a whole SVG, so three of the four become items, each with its own
    // undo step; one dialog request follows, and only one item ends selected.
    ResourceModelMimeData resources({{QStringLiteral("a"), clipArt},
                                     {QStringLiteral("broken"), QByteArray("<svg")},
                                     {QStringLiteral("b"), clipArt},
                                     {QStringLiteral("c"), clipArt}});
    drop(&resources);
    const QList<CanvasItem *> items = m_scene->canvasItems();
    QCOMPARE(items.size(), 3);
    QCOMPARE(m_scene->history()->undoCount(), 3);
    QCOMPARE(m_scene->selectedCanvasItems().size(), 1);
    QCOMPARE(script.requests().size(), 1);
    const QPointF dropPoint = m_view->mapToScene(QPoint(50, 40));
    // A 20 x 10 picture fitted into 100 x 75 mm is limited by its width and comes out 100 x 50.
    for (const CanvasItem *item : items) {
        QCOMPARE(item->graphicsItem()->type(), int(SymbolItemType));
        QCOMPARE(item->graphicsItem()->pos(), dropPoint);
        // Fitted to a quarter of the poster: 75 mm high at most.
        QVERIFY(qAbs(item->size().width() - 100.0) < 1e-9
                || qAbs(item->size().height() - 75.0) < 1e-9);
    }
}

void tst_ItemDrops::paletteItemOnHiddenLayerIsDropped()
{
    DialogScript script;
    // Dropping onto a hidden current layer adds nothing, records no undo step and asks for one
    // dialog.
    m_scene->setLayerVisible(m_scene->currentLayer(), false);
    DrawingBuilder builder;
    PathItemBuilderMimeData palette({&builder});
    drop(&palette);
    QVERIFY(m_scene->canvasItems().isEmpty());
    QCOMPARE(m_scene->history()->undoCount(), 0);
    QCOMPARE(script.requests().size(), 1);
}

QTEST_MAIN(tst_ItemDrops)
#include "tst_itemdrops.moc"
