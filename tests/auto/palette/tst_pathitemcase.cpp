#include "app/config.h"
#include "document/scene.h"
#include "document/undo/history.h"
#include "items/barcode/barcodesymbology.h"
#include "items/pathitembuildermimedata.h"
#include "items/pixmapitem.h"
#include "items/stockshapes.h"
#include "items/stocksmartshapes.h"
#include "items/textitem.h"
#include "palette/buildericon.h"
#include "palette/pathitembuildermodel.h"
#include "palette/pathitemcase.h"
#include "palette/pathitemshelf.h"
#include "platform/dialogscript.h"
#include "view/displayview.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class tst_PathItemCase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<QGraphicsItem *>(); }
    void init();
    void groups_data();
    void groups();
    void modelRolesAndDragData();
    void iconsAreDrawnFromSamples();
    void emptySampleGivesEmptyIcon();
    void doubleClickBuildsText();
    void droppedTextLandsAtDropPoint();

private:
    void choose(PathItemCase &palette, const QString &button);
};

void tst_PathItemCase::init()
{
    Config::instance().setDefaults();
    Config::instance().setSnapToGrid(false);
}

void tst_PathItemCase::choose(PathItemCase &palette, const QString &button)
{
    PathItemShelf *shelf = palette.shelf(button);
    QVERIFY(shelf);
    shelf->click();
}

void tst_PathItemCase::groups_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("entries");

    // A group without entries yet shows what it will hold in place of the list.
    QTest::newRow("Text") << "btnText" << 13;
    QTest::newRow("Image") << "btnImage" << 1;
    QTest::newRow("Barcode") << "btnBarcode" << int(BarcodeSymbology::all().size());
    QTest::newRow("Clip Art") << "btnClipArt" << -1;
    QTest::newRow("Line") << "btnLine" << int(StockSmartShapes::names().size());
    QTest::newRow("Shape") << "btnShape" << int(StockShapes::names().size());
    QTest::newRow("Chart") << "btnChart" << 4;
    QTest::newRow("Calendar") << "btnCalendar" << 3;
}

void tst_PathItemCase::groups()
{
    QFETCH(QString, button);
    QFETCH(int, entries);

    PathItemCase palette;
    palette.show();
    QVERIFY(!palette.listView()->model());
    // Start from a group with a widget, so that leaving it is covered too.
    choose(palette, QStringLiteral("btnClipArt"));
    choose(palette, button);
    PathItemShelf *shelf = palette.shelf(button);
    QVERIFY(shelf->isChecked());
    if (entries >= 0) {
        QVERIFY(palette.listView()->isVisible());
        QCOMPARE(palette.listView()->model(), shelf->items());
        QCOMPARE(shelf->items()->rowCount(), entries);
        QVERIFY(!palette.shelf(QStringLiteral("btnClipArt"))->ui()->isVisible());
    } else {
        QVERIFY(!palette.listView()->isVisible());
        auto plans = qobject_cast<QLabel *>(shelf->ui());
        QVERIFY(plans && plans->isVisible());
        QVERIFY(plans->text().contains(QLatin1String("will be offered here")));
    }
}

void tst_PathItemCase::modelRolesAndDragData()
{
    PathItemCase palette;
    PathItemBuilderModel *model = palette.shelf(QStringLiteral("btnText"))->items();
    const QModelIndex first = model->index(0);
    QCOMPARE(model->data(first, Qt::ToolTipRole).toString(), QStringLiteral("Basic Text"));
    QCOMPARE(model->data(model->index(12), Qt::ToolTipRole).toString(), QStringLiteral("Ellipse"));
    QVERIFY(!model->data(first, Qt::DisplayRole).isValid());
    QCOMPARE(int(model->flags(first)), 37);
    QCOMPARE(int(model->flags(QModelIndex())), 8);
    QCOMPARE(model->mimeTypes().last(), QStringLiteral("application/pf-stockitemlist"));

    std::unique_ptr<QMimeData> data(model->mimeData({model->index(2), QModelIndex(), first}));
    auto builders = qobject_cast<PathItemBuilderMimeData *>(data.get());
    QVERIFY(builders);
    QCOMPARE(builders->builders(),
             (QList<const ItemBuilder *>{model->builder(2), model->builder(0)}));
}

void tst_PathItemCase::iconsAreDrawnFromSamples()
{
    PathItemCase palette;
    for (const char *button : {"btnText", "btnBarcode", "btnChart", "btnCalendar"}) {
        PathItemBuilderModel *model = palette.shelf(QLatin1String(button))->items();
        const QIcon icon = model->data(model->index(0), Qt::DecorationRole).value<QIcon>();
        QVERIFY2(!icon.isNull(), button);
        const QImage image = icon.pixmap(64, 64).toImage();
        QCOMPARE(image.size(), QSize(64, 64));
        // The corners stay transparent and something is drawn in the middle band.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(63, 63)), 0);
        bool drawn = false;
        for (int x = 0; x < 64 && !drawn; ++x)
            drawn = qAlpha(image.pixel(x, 32)) != 0;
        QVERIFY2(drawn, button);
    }
    // An entry whose building asks the user has a fixed icon or a sample, and is never built for
    // it.
    PathItemBuilderModel *image = palette.shelf(QStringLiteral("btnImage"))->items();
    QVERIFY(!image->data(image->index(0), Qt::DecorationRole).value<QIcon>().isNull());
}

void tst_PathItemCase::emptySampleGivesEmptyIcon()
{
    QVERIFY(sampleThumbnail(nullptr).isNull());
    PixmapItem empty(nullptr);
    QVERIFY(sampleThumbnail(&empty).isNull());
}

void tst_PathItemCase::doubleClickBuildsText()
{
    PathItemCase palette;
    choose(palette, QStringLiteral("btnText"));
    QSignalSpy created(&palette, &PathItemCase::itemCreated);
    QMetaObject::invokeMethod(&palette, "on_listView_doubleClicked",
                              Q_ARG(QModelIndex, palette.listView()->model()->index(3, 0)));
    QCOMPARE(created.size(), 1);
    std::unique_ptr<QGraphicsItem> item(created.first().first().value<QGraphicsItem *>());
    QCOMPARE(item->type(), int(TextItemType));
    auto text = dynamic_cast<TextItem *>(item.get());
    QVERIFY(text->isVertical());
    QCOMPARE(text->text(), QStringLiteral("TEXT"));
    QVERIFY(!text->graphicsItem()->scene());
}

void tst_PathItemCase::droppedTextLandsAtDropPoint()
{
    DialogScript script;
    PathItemCase palette;
    Scene scene;
    scene.setPosterSize(QSizeF(400, 300));
    DisplayView view;
    view.setScene(&scene);
    view.resize(400, 300);
    PathItemBuilderModel *model = palette.shelf(QStringLiteral("btnText"))->items();
    std::unique_ptr<QMimeData> data(model->mimeData({model->index(0)}));

    QDragEnterEvent enter(QPoint(50, 40), Qt::CopyAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(50, 40), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &drop);
    const QList<CanvasItem *> items = scene.canvasItems();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first()->graphicsItem()->type(), int(TextItemType));
    QCOMPARE(items.first()->graphicsItem()->pos(), view.mapToScene(QPoint(50, 40)));
    QCOMPARE(scene.history()->undoCount(), 1);
    QVERIFY(script.requests().isEmpty());
}

QTEST_MAIN(tst_PathItemCase)
#include "tst_pathitemcase.moc"
