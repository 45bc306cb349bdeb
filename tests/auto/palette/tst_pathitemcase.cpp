/*
 * Tests the PathItemCase palette. Group buttons are shelves: choosing one either shows its
 * PathItemBuilderModel in the shared list view or, for Clip Art, shows a SymbolsBrowser parented
 * to the palette. Model entries provide tooltips, flags, drag data and icons drawn from samples. A
 * double-click emits itemCreated with an item outside any scene, and a drop on a DisplayView adds
 * one undoable item at the drop point. Clip Art follows the repository setting in the shared
 * Config, which init resets before every test.
 */
#include "tests/support/fixturerepository.h"

#include "app/config.h"
#include "app/displayviewtabwidget.h"
#include "app/mainwindow.h"
#include "app/tab.h"
#include "document/scene.h"
#include "document/undo/history.h"
#include "document/widgets/dlgnewposter.h"
#include "items/barcode/barcodesymbology.h"
#include "items/pathitembuildermimedata.h"
#include "items/pixmapitem.h"
#include "items/stockshapes.h"
#include "items/stocksmartshapes.h"
#include "items/symbolitem.h"
#include "items/textitem.h"
#include "palette/buildericon.h"
#include "palette/pathitembuildermodel.h"
#include "palette/pathitemcase.h"
#include "palette/pathitemshelf.h"
#include "platform/dialogscript.h"
#include "resources/widgets/symbolsbrowser.h"
#include "view/displayview.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class tst_PathItemCase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Registering QGraphicsItem * lets QSignalSpy record itemCreated and value<QGraphicsItem *>()
    // read it back.
    void initTestCase() { qRegisterMetaType<QGraphicsItem *>(); }
    void init();
    void groups_data();
    void groups();
    void modelRolesAndDragData();
    void iconsAreDrawnFromSamples();
    void emptySampleGivesEmptyIcon();
    void doubleClickBuildsText();
    void droppedTextLandsAtDropPoint();
    void clipArtWithoutRepository_data();
    void clipArtWithoutRepository();
    void clipArtGoesOnThePosterThroughMainWindow();

private:
    void choose(PathItemCase &palette, const QString &button);
};

// Config is one process-wide instance, so defaults are restored before each test, undoing
// repository paths set by earlier ones. Snapping is turned off so a drop lands exactly at the
// mapped point.
void tst_PathItemCase::init()
{
    Config::instance().setDefaults();
    Config::instance().setSnapToGrid(false);
}

// Shelves are looked up by button objectName. A failing QVERIFY here returns from this helper
// only, though the failure is still recorded.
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

    // The Clip Art group (-1) shows the symbols browser in place of the list.
    QTest::newRow("Text") << "btnText" << 13;
    QTest::newRow("Image") << "btnImage" << 1;
    // These counts follow the symbology and stock-shape lists, so entries added there need no
    // change here.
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
    // Before any group is chosen the list view has no model.
    QVERIFY(!palette.listView()->model());
    // Start from a group with a widget, so that leaving it is covered too.
    choose(palette, QStringLiteral("btnClipArt"));
    choose(palette, button);
    PathItemShelf *shelf = palette.shelf(button);
    QVERIFY(shelf->isChecked());
    if (entries >= 0) {
        QVERIFY(palette.listView()->isVisible());
        // The list shows the shelf's own model object, not a copy.
        QCOMPARE(palette.listView()->model(), shelf->items());
        QCOMPARE(shelf->items()->rowCount(), entries);
        // Leaving Clip Art must hide its browser again.
        QVERIFY(!palette.shelf(QStringLiteral("btnClipArt"))->ui()->isVisible());
    } else {
        QVERIFY(!palette.listView()->isVisible());
        auto browser = qobject_cast<SymbolsBrowser *>(shelf->ui());
        QVERIFY(browser && browser->isVisible());
        // The browser is a child of the palette, shown in place of the list.
        QCOMPARE(browser->parentWidget(), &palette);
    }
}

void tst_PathItemCase::modelRolesAndDragData()
{
    PathItemCase palette;
    PathItemBuilderModel *model = palette.shelf(QStringLiteral("btnText"))->items();
    const QModelIndex first = model->index(0);
    // Entries are told apart by tooltip; the display role is empty, so the list shows icons only.
    QCOMPARE(model->data(first, Qt::ToolTipRole).toString(), QStringLiteral("Basic Text"));
    QCOMPARE(model->data(model->index(12), Qt::ToolTipRole).toString(), QStringLiteral("Ellipse"));
    QVERIFY(!model->data(first, Qt::DisplayRole).isValid());
    // Flags are compared as raw integers, so any change to a flag bit fails here, including for
    // the invalid root index.
    QCOMPARE(int(model->flags(first)), 37);
    QCOMPARE(int(model->flags(QModelIndex())), 8);
    QCOMPARE(model->mimeTypes().last(), QStringLiteral("application/pf-stockitemlist"));

    // The invalid index is skipped and the given order kept, so the builders come out as row 2
    // then row 0. No drag takes the mime data, so unique_ptr frees it.
    std::unique_ptr<QMimeData> data(model->mimeData({model->index(2), QModelIndex(), first}));
    auto builders = qobject_cast<PathItemBuilderMimeData *>(data.get());
    QVERIFY(builders);
    QCOMPARE(builders->builders(),
             (QList<const ItemBuilder *>{model->builder(2), model->builder(0)}));
}

void tst_PathItemCase::iconsAreDrawnFromSamples()
{
    PathItemCase palette;
    // Each of these groups draws its first entry from a built sample at 64×64.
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
        // Scans row 32 and stops at the first pixel that is not fully transparent.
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
    // Both a null pointer and a PixmapItem built from nullptr give a null icon instead of a blank
    // drawing.
    QVERIFY(sampleThumbnail(nullptr).isNull());
    PixmapItem empty(nullptr);
    QVERIFY(sampleThumbnail(&empty).isNull());
}

void tst_PathItemCase::doubleClickBuildsText()
{
    PathItemCase palette;
    choose(palette, QStringLiteral("btnText"));
    QSignalSpy created(&palette, &PathItemCase::itemCreated);
    // Calls the private slot by name, so it must keep that name and signature to be found. Row 3
    // of the Text group is a vertical "TEXT".
    QMetaObject::invokeMethod(&palette, "on_listView_doubleClicked",
                              Q_ARG(QModelIndex, palette.listView()->model()->index(3, 0)));
    QCOMPARE(created.size(), 1);
    // The created item is in no scene, so the test owns and frees it.
    std::unique_ptr<QGraphicsItem> item(created.first().first().value<QGraphicsItem *>());
    QCOMPARE(item->type(), int(TextItemType));
    auto text = dynamic_cast<TextItem *>(item.get());
    QVERIFY(text->isVertical());
    QCOMPARE(text->text(), QStringLiteral("TEXT"));
    QVERIFY(!text->graphicsItem()->scene());
}

void tst_PathItemCase::droppedTextLandsAtDropPoint()
{
    // DialogScript records dialog requests; it must stay empty, since a Text drop asks the user
    // nothing.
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
    // The view must accept the enter event for this mime data before a drop is sent.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(50, 40), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &drop);
    const QList<CanvasItem *> items = scene.canvasItems();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first()->graphicsItem()->type(), int(TextItemType));
    // The item sits at the scene point under the drop, exact because init turned snapping off.
    QCOMPARE(items.first()->graphicsItem()->pos(), view.mapToScene(QPoint(50, 40)));
    // The drop is a single undo step.
    QCOMPARE(scene.history()->undoCount(), 1);
    QVERIFY(script.requests().isEmpty());
}

// Three unusable settings: no path, a path to no file, and a file that is not a database. Each
// message is checked as a substring.
void tst_PathItemCase::clipArtWithoutRepository_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("message");
    QTest::newRow("not set") << QString() << "No clip art library is set.";
    QTest::newRow("missing") << "missing.db"
                             << "could not be opened";
    QTest::newRow("not a repository") << "notes.db"
                                      << "could not be opened";
}

// With no usable repository the group says why in place of the list, and searching is off; a
// usable one set later in the options brings the list back.
void tst_PathItemCase::clipArtWithoutRepository()
{
    QFETCH(QString, fileName);
    QFETCH(QString, message);
    FixtureRepository repository;
    // Paths are placed in the fixture's folder, so the missing file is absent there too.
    const QString path = fileName.isEmpty() ? QString() : repository.folder() + '/' + fileName;
    // Plain text makes a file that exists but cannot be opened as a repository.
    if (fileName == "notes.db") {
        QFile notes(path);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a database\n");
    }
    Config::instance().setResourceDB(path);
    PathItemCase palette;
    palette.show();
    choose(palette, QStringLiteral("btnClipArt"));
    auto browser = qobject_cast<SymbolsBrowser *>(palette.shelf("btnClipArt")->ui());
    QVERIFY(browser);
    auto emptyState = browser->findChild<QLabel *>(QStringLiteral("lblEmptyState"));
    QVERIFY(!browser->hasRepository());
    QVERIFY(emptyState->isVisible());
    QVERIFY2(emptyState->text().contains(message), qPrintable(emptyState->text()));
    QVERIFY(!browser->findChild<QListView *>(QStringLiteral("lvSymbols"))->isVisible());
    QVERIFY(!browser->findChild<QLineEdit *>(QStringLiteral("txtSearch"))->isEnabled());

    // Setting a usable path on the same Config updates the existing browser in place.
    Config::instance().setResourceDB(repository.path());
    QVERIFY(browser->hasRepository());
    QVERIFY(!emptyState->isVisible());
    QVERIFY(browser->findChild<QListView *>(QStringLiteral("lvSymbols"))->isVisible());
}

// A symbol found in the Clip Art group and double-clicked lands on the poster of the main
// window as one undoable step.
void tst_PathItemCase::clipArtGoesOnThePosterThroughMainWindow()
{
    // Two resources share one category, and the search below must match only one of them.
    FixtureRepository repository;
    const int32_t signs = repository.category("Signs");
    repository.resource("Stop sign", {signs});
    repository.resource("Give way", {signs});
    MainWindow window;
    // The group follows the repository setting as the options dialog changes it.
    Config::instance().setResourceDB(repository.path());
    DialogScript script;
    // The next dialog is answered by type: a DlgNewPoster gets NewPoster and any other dialog is
    // rejected, so actNew creates a poster without user input.
    script.queueDialog([](QDialog *dialog) {
        return qobject_cast<DlgNewPoster *>(dialog) ? int(DlgNewPoster::NewPoster)
                                                    : int(QDialog::Rejected);
    });
    window.action(QStringLiteral("actNew"))->trigger();
    Tab *tab = window.designTabs()->currentTab();
    QVERIFY(tab);
    Scene *scene = tab->scene();
    // The count taken here lets the check below see exactly one added step.
    const int stepsBefore = scene->history()->undoCount();

    auto palette = window.findChild<PathItemCase *>(QStringLiteral("dockedPathItemCase"));
    QVERIFY(palette);
    choose(*palette, QStringLiteral("btnClipArt"));
    auto browser = qobject_cast<SymbolsBrowser *>(palette->shelf("btnClipArt")->ui());
    QVERIFY(browser && browser->hasRepository());
    auto search = browser->findChild<QLineEdit *>(QStringLiteral("txtSearch"));
    search->setText(QStringLiteral("stop"));
    QTest::keyClick(search, Qt::Key_Return);
    auto symbols = browser->findChild<QListView *>(QStringLiteral("lvSymbols"));
    // QTRY_COMPARE keeps the event loop running until the search yields one row.
    QTRY_COMPARE(symbols->model()->rowCount(), 1);

    // A double-click reaches the list as its activation.
    Q_EMIT symbols->activated(symbols->model()->index(0, 0));
    QCOMPARE(scene->canvasItems().size(), 1);
    CanvasItem *item = scene->canvasItems().first();
    QCOMPARE(item->graphicsItem()->type(), int(SymbolItemType));
    QVERIFY(item->graphicsItem()->isSelected());
    QCOMPARE(scene->history()->undoCount(), stepsBefore + 1);
    // Undo through the main window's action removes the symbol again.
    window.action(QStringLiteral("actUndo"))->trigger();
    QVERIFY(scene->canvasItems().isEmpty());
}

QTEST_MAIN(tst_PathItemCase)
#include "tst_pathitemcase.moc"
