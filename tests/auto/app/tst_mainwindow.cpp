/*
 * Tests the main window by finding its actions, toolbars and docks by object name, triggering them
 * and then checking the open poster's scene, its undo history and the shared Config. Modal dialogs
 * and menus never block. Each test queues answers on the DialogScript before the trigger that
 * opens them, and afterwards reads the script's recorded requests to see which dialogs, menus and
 * messages appeared. Before each test, init deletes the user settings file, resets the Config
 * singleton and makes a new DialogScript. Cleanup deletes that script, so no scripted answer or
 * recorded request leaks into the next test.
 */
#include "app/config.h"
#include "app/displayviewtabwidget.h"
#include "app/mainwindow.h"
#include "app/tab.h"

#include "document/layer.h"
#include "document/scene.h"
#include "document/undo/history.h"
#include "document/widgets/dimensionsdialog.h"
#include "document/widgets/dlgnewposter.h"
#include "document/widgets/layerwidget.h"
#include "export/widgets/exportdialog.h"
#include "items/drawingitem.h"
#include "items/group.h"
#include "items/pixmapitem.h"
#include "items/symbolitem.h"
#include "items/textitem.h"
#include "items/textstate.h"
#include "palette/pathitemcase.h"
#include "palette/pathitemshelf.h"
#include "platform/dialogscript.h"
#include "platform/helplauncher.h"
#include "resources/widgets/resourcesbrowserdialog.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

// QTest runs each private slot as a test function, with init before it and cleanup after it. A
// slot ending in _data supplies the rows, and the test of the same name runs once per row.
class tst_MainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void formHasEveryCommand_data();
    void formHasEveryCommand();
    void menusInOrder();
    void commandStatesWithoutTab();
    void resourceBrowserOpensOnceAndClosesWithWindow();
    void createdItemLandsOnPoster();
    void newPosterOpensTabWithLayerPanel();
    void layerChangesUndoAndRedo();
    void exportToVffFollowsRollAndSize_data();
    void exportToVffFollowsRollAndSize();
    void exportThroughTheMenu_data();
    void exportThroughTheMenu();
    void geometrySurvivesRestart();
    void helpWithoutViewerSaysSo();
    void droppedPosterOpens_data();
    void droppedPosterOpens();
    void fontCommandsOnTextItem();
    void fontSizeBox_data();
    void fontSizeBox();
    void editCommandStates_data();
    void editCommandStates();
    void selectAllDeleteAndUndo();
    void lockSeveralItemsIsOneStep();
    void dimensionsApplyToSelectionInOneStep();
    void insertItemCentresAndSelects();
    void docksLeaveMostOfASmallScreen();
    void paletteEntryGoesOnThePoster();
    void itemMenuOffersDimensionsAndLock();
    void editCommandsFollowTheSelection();
    void groupLeavesLockedItemsOut();
    void droppedPicture_data();
    void droppedPicture();

private:
    // Returns the INI file that user-scope QSettings uses for the organisation and application
    // names given in its body. Init deletes this file, and geometrySurvivesRestart reads it.
    static QString settingsPath();
    Tab *newPosterThroughDialog(MainWindow &window);
    // Created in init and deleted in cleanup. Queued answers and recorded requests therefore
    // belong to one test function only.
    DialogScript *m_dialogs = nullptr;
};

QString tst_MainWindow::settingsPath()
{
    // The QSettings object is built only to ask for its file name. No value is read or written
    // here.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brantwell"),
                     QStringLiteral("Tessaly"))
        .fileName();
}

void tst_MainWindow::init()
{
    // Deleting the settings file makes each new MainWindow start without stored geometry, so
    // geometrySurvivesRestart can expect a maximized first window. Config is a process-wide
    // singleton, so values set by one test would survive without setDefaults. An example is the
    // snap-to-grid setting turned on in createdItemLandsOnPoster.
    QFile::remove(settingsPath());
    Config::instance().setDefaults();
    m_dialogs = new DialogScript;
}

void tst_MainWindow::cleanup()
{
    delete m_dialogs;
    m_dialogs = nullptr;
}

// Opens a poster the way a user would. It queues an answer, triggers actNew and returns the
// window's current tab, which is null if no tab opened.
Tab *tst_MainWindow::newPosterThroughDialog(MainWindow &window)
{
    // The dialog is answered with its first poster size.
    m_dialogs->queueDialog([](QDialog *dialog) {
        // Only the new-poster dialog is accepted, with its NewPoster result. Any other dialog
        // shown during actNew is rejected, so it cannot change the outcome.
        return qobject_cast<DlgNewPoster *>(dialog) ? int(DlgNewPoster::NewPoster)
                                                    : int(QDialog::Rejected);
    });
    window.action(QStringLiteral("actNew"))->trigger();
    // Forgets the new-poster dialog's request, so that tests counting requests() afterwards see
    // only their own. For example, exportThroughTheMenu expects exactly one or two.
    m_dialogs->clearRequests();
    return window.designTabs()->currentTab();
}

// Each row is an action's object name, its text with any & mnemonic, and its shortcut as
// QKeySequence::toString writes it. An empty string means no shortcut. The Group and Ungroup rows
// both expect F10.
void tst_MainWindow::formHasEveryCommand_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shortcut");

    QTest::newRow("New") << "actNew"
                         << "New"
                         << "Ctrl+N";
    QTest::newRow("Save All") << "actSaveAll"
                              << "Save All"
                              << "Ctrl+Shift+S";
    QTest::newRow("Print") << "actPrint"
                           << "&Print"
                           << "Ctrl+P";
    QTest::newRow("Exit") << "actExit"
                          << "E&xit"
                          << "";
    QTest::newRow("Redo") << "actRedo"
                          << "&Redo"
                          << "Ctrl+Y";
    QTest::newRow("Delete") << "actDelete"
                            << "Delete"
                            << "Del";
    QTest::newRow("Dimensions") << "actDimensions"
                                << "Dimensions"
                                << "F3";
    QTest::newRow("Show Grid") << "actShowGrid"
                               << "Show Grid"
                               << "F12";
    QTest::newRow("Zoom In") << "actZoomIn"
                             << "Zoom In"
                             << "Ctrl++";
    QTest::newRow("Fit") << "actZoomWindow"
                         << "Fit in window"
                         << "Ctrl+0";
    QTest::newRow("Contents") << "actContents"
                              << "&Contents"
                              << "F1";
    QTest::newRow("Group") << "actGroup"
                           << "Group"
                           << "F10";
    QTest::newRow("Ungroup") << "actUngroup"
                             << "Ungroup"
                             << "F10";
    QTest::newRow("MirrorY") << "actMirrorY"
                             << "MirrorY"
                             << "F8";
    QTest::newRow("Shadow") << "actShadow"
                            << "Shadow"
                            << "F9";
}

// A fresh window is built for each row. QTEST compares the value against the named column of the
// current row.
void tst_MainWindow::formHasEveryCommand()
{
    QFETCH(QString, name);
    MainWindow window;
    QAction *action = window.action(name);
    QVERIFY(action);
    QTEST(action->text(), "text");
    QTEST(action->shortcut().toString(), "shortcut");
}

// Menu titles must match in order, mnemonics included. Toolbars and docks are only required to
// exist under their object names, in any order.
void tst_MainWindow::menusInOrder()
{
    MainWindow window;
    QStringList titles;
    for (QAction *menu : window.menuBar()->actions())
        titles << menu->text();
    QCOMPARE(titles, QStringList({"&File", "&Edit", "&View", "&Tools", "&Help"}));

    QStringList toolBars;
    for (QToolBar *toolBar : window.findChildren<QToolBar *>())
        toolBars << toolBar->objectName();
    for (const char *name :
         {"tbStandard", "tbEdit", "tbFont", "tbAlignment", "tbOrder", "tbGroup", "tbEffects"})
        QVERIFY2(toolBars.contains(QLatin1String(name)), name);
    for (const char *name : {"dockStrokeFill", "dwStockTools", "dwLayers"})
        QVERIFY2(window.findChild<QDockWidget *>(QLatin1String(name)), name);
}

// A window with no poster open is expected to enable the first list, which includes the ordering
// and centring commands, and to disable every command in the second list.
void tst_MainWindow::commandStatesWithoutTab()
{
    MainWindow window;
    for (const char *name : {"actNew", "actExit", "actSnapToGrid", "actShowGrid", "actContents",
                             "actIndex", "actSearch", "actAbout", "actBringForward",
                             "actSendToBack", "actCenterObjsHorz", "actCenterObjsVert"})
        QVERIFY2(window.action(QLatin1String(name))->isEnabled(), name);
    for (const char *name :
         {"actSave", "actSaveAs", "actSaveAll", "actClose", "actCloseAll", "actPrint", "actZoomIn",
          "actZoomWindow", "actUndo", "actRedo", "actPaste", "actCut", "actDelete",
          "actAlignObjsLeft", "actExportToVFF"})
        QVERIFY2(!window.action(QLatin1String(name))->isEnabled(), name);
}

// The browser is expected to be a top-level window with no parent. The test therefore checks that
// closing the main window still hides it, and that a second trigger reuses the same instance
// rather than opening another.
void tst_MainWindow::resourceBrowserOpensOnceAndClosesWithWindow()
{
    MainWindow window;
    window.show();
    QAction *browse = window.action(QStringLiteral("actEditResources"));
    QVERIFY(browse->isEnabled());
    browse->trigger();
    ResourcesBrowserDialog *browser = window.resourcesBrowser();
    QVERIFY(browser);
    QVERIFY(browser->isVisible());
    QVERIFY(!browser->parent());
    browse->trigger();
    QCOMPARE(window.resourcesBrowser(), browser);
    QVERIFY(window.close());
    QVERIFY(!browser->isVisible());
}

void tst_MainWindow::createdItemLandsOnPoster()
{
    MainWindow window;
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='20'>"
                           "<rect width='10' height='20'/></svg>";
    // Without a poster the item is dropped (the sanitizer would report a leak).
    auto *orphan = new SymbolItem(nullptr);
    QVERIFY(orphan->setSvgBytes(svg, nullptr));
    // The slot must accept an item while no tab exists.
    window.itemCreatedSlot(orphan);

    Tab *tab = newPosterThroughDialog(window);
    QVERIFY(tab);
    // Snapping is turned on only after the poster exists. The centring checks below then prove the
    // placement ignores the grid, and the last check proves the setting itself is left on.
    Config::instance().setSnapToGrid(true);
    auto *symbol = new SymbolItem(nullptr);
    QVERIFY(symbol->setSvgBytes(svg, nullptr));
    window.itemCreatedSlot(symbol);
    Scene *scene = tab->scene();
    QCOMPARE(symbol->scene(), scene);
    QVERIFY(symbol->isSelected());
    // Placing the created item counts as exactly one undo step.
    QCOMPARE(scene->history()->undoCount(), 1);
    // A quarter of the poster in its tighter direction, centred exactly despite snapping.
    const QSizeF poster = scene->posterSize();
    const QRectF placed = symbol->sceneBoundingRect();
    // The larger of the two size ratios must be 0.25. For example, on a 400 x 300 poster the 10 x
    // 20 symbol becomes 37.5 x 75: height 75/300 = 0.25, width 37.5/400 = 0.094, so the maximum is
    // 0.25.
    QCOMPARE(qMax(placed.width() / poster.width(), placed.height() / poster.height()), 0.25);
    QVERIFY(qAbs(placed.center().x() - poster.width() / 2) < 1e-6);
    QVERIFY(qAbs(placed.center().y() - poster.height() / 2) < 1e-6);
    QVERIFY(Config::instance().isSnapToGrid());
}

// Checks what a new poster leaves behind: the first tab is titled Untitled and the second
// Untitled1, the first poster has one layer, Close is enabled, Undo is not, and the layer panel is
// enabled. Close All then removes both tabs.
void tst_MainWindow::newPosterOpensTabWithLayerPanel()
{
    MainWindow window;
    Tab *tab = newPosterThroughDialog(window);
    QVERIFY(tab);
    QCOMPARE(window.designTabs()->tabText(0), QStringLiteral("Untitled"));
    // A positive width shows that the first size offered by the new-poster dialog reached the
    // scene.
    QVERIFY(tab->scene()->posterSize().width() > 0);
    QCOMPARE(tab->scene()->layerCount(), 1);
    QVERIFY(window.action(QStringLiteral("actClose"))->isEnabled());
    QVERIFY(!window.action(QStringLiteral("actUndo"))->isEnabled());
    auto layers = window.findChild<LayerWidget *>(QStringLiteral("lwLayers"));
    QVERIFY(layers);
    QVERIFY(layers->isEnabled());

    QVERIFY(newPosterThroughDialog(window));
    QCOMPARE(window.designTabs()->tabText(1), QStringLiteral("Untitled1"));
    window.action(QStringLiteral("actCloseAll"))->trigger();
    QCOMPARE(window.designTabs()->count(), 0);
}

// Adding a layer straight on the scene must still record an undo step. The test refreshes the
// action states itself before it reads whether Undo is enabled.
void tst_MainWindow::layerChangesUndoAndRedo()
{
    MainWindow window;
    Tab *tab = newPosterThroughDialog(window);
    QVERIFY(tab);
    Scene *scene = tab->scene();
    scene->createLayer(QStringLiteral("Top"));
    QCOMPARE(scene->layerCount(), 2);
    window.updateActionsSlot();
    QVERIFY(window.action(QStringLiteral("actUndo"))->isEnabled());

    window.action(QStringLiteral("actUndo"))->trigger();
    QCOMPARE(scene->layerCount(), 1);
    QVERIFY(window.action(QStringLiteral("actRedo"))->isEnabled());
    window.action(QStringLiteral("actRedo"))->trigger();
    QCOMPARE(scene->layerCount(), 2);
    // After redo, the restored layer must be the second one and keep its name.
    QCOMPARE(scene->layerAt(1)->name(), QStringLiteral("Top"));
}

// Sizes are in inches, orientation is 0 or 1, and paper widths are in millimetres. 914.4 mm is 36
// in and 593.725 mm is 23.375 in. The exportable flag is the expected answer of canExportToVff for
// each combination.
void tst_MainWindow::exportToVffFollowsRollAndSize_data()
{
    QTest::addColumn<QSizeF>("sizeInches");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("paperWidth");
    QTest::addColumn<bool>("exportable");

    QTest::newRow("20 x 26 on the wide roll") << QSizeF(20, 26) << 0 << 914.4 << false;
    QTest::newRow("20 x 26 on the narrow roll") << QSizeF(20, 26) << 0 << 593.725 << true;
    QTest::newRow("26 x 20 landscape on the wide roll") << QSizeF(20, 26) << 1 << 914.4 << false;
    QTest::newRow("36 x 48 on the wide roll") << QSizeF(36, 48) << 0 << 914.4 << true;
}

void tst_MainWindow::exportToVffFollowsRollAndSize()
{
    QFETCH(QSizeF, sizeInches);
    QFETCH(int, orientation);
    QFETCH(double, paperWidth);
    DisplayViewTabWidget tabs;
    // Inches times 25.4 gives millimetres, so 20 x 26 in becomes 508 x 660.4 mm. No MainWindow is
    // needed, because a standalone tab widget makes the poster.
    Tab *tab = tabs.newPoster(sizeInches * 25.4, orientation, QMarginsF(), paperWidth);
    QTEST(tab->canExportToVff(), "exportable");
}

// An upper-case extension must still be written. A path inside a folder that does not exist must
// fail and leave no file.
void tst_MainWindow::exportThroughTheMenu_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("written");

    QTest::newRow("png") << "poster.PNG" << true;
    QTest::newRow("folder missing") << "missing/poster.png" << false;
}

void tst_MainWindow::exportThroughTheMenu()
{
    QFETCH(QString, name);
    QFETCH(bool, written);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    MainWindow window;
    // Export needs a poster, so it starts disabled.
    QVERIFY(!window.action(QStringLiteral("actExport"))->isEnabled());
    Tab *tab = newPosterThroughDialog(window);
    QVERIFY(tab);
    QVERIFY(window.action(QStringLiteral("actExport"))->isEnabled());

    // Answers the export dialog by filling its path and resolution fields, found by object name,
    // and accepting. Any other dialog is rejected.
    m_dialogs->queueDialog([path](QDialog *dialog) {
        if (!qobject_cast<ExportDialog *>(dialog))
            return int(QDialog::Rejected);
        dialog->findChild<QLineEdit *>(QStringLiteral("pathEdit"))->setText(path);
        dialog->findChild<QSpinBox *>(QStringLiteral("resolutionBox"))->setValue(72);
        return int(QDialog::Accepted);
    });
    window.action(QStringLiteral("actExport"))->trigger();
    // The first recorded request must be the export dialog itself.
    QCOMPARE(m_dialogs->requests().constFirst().kind, Dialogs::Kind::Dialog);

    QCOMPARE(QFileInfo::exists(path), written);
    // The temporary folder must hold exactly one file on success and none on failure.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), written ? 1 : 0);
    if (written) {
        const QSizeF poster = tab->scene()->posterSize();
        // Pixel size is millimetres / 25.4 * 72 dpi, rounded. For example, a 508 mm wide poster is
        // 20 in, which gives 1440 pixels.
        QCOMPARE(QImage(path).size(),
                 QSize(qRound(poster.width() / 25.4 * 72), qRound(poster.height() / 25.4 * 72)));
        // A successful export must remember its folder under the export key, and must show no
        // message besides the export dialog.
        QCOMPARE(Config::instance().directoryFor(QStringLiteral("export")), folder.path());
        QCOMPARE(m_dialogs->requests().size(), 1);
    } else {
        // On failure a critical message follows the dialog, and its text has to name the path.
        QCOMPARE(m_dialogs->requests().size(), 2);
        QCOMPARE(m_dialogs->requests().at(1).kind, Dialogs::Kind::Critical);
        QVERIFY(m_dialogs->requests().at(1).text.contains(path));
    }
    // In either case the scene must leave output mode once export ends.
    QVERIFY(!tab->scene()->isOutputMode());
}

// The first window must open maximized, because init removed the settings. Closing it has to store
// a geometry, and a new window must take back that size, unmaximized. Position is not compared.
void tst_MainWindow::geometrySurvivesRestart()
{
    QRect geometry;
    {
        MainWindow window;
        QVERIFY(window.windowState() & Qt::WindowMaximized);
        window.setWindowState(Qt::WindowNoState);
        window.setGeometry(40, 50, 700, 500);
        window.show();
        // Waiting for the window to be exposed means the saved geometry is that of a window
        // actually shown.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        geometry = window.geometry();
        QVERIFY(window.close());
    }
    QSettings settings(settingsPath(), QSettings::IniFormat);
    QVERIFY(!settings.value("MainWindow/geometry").toByteArray().isEmpty());
    MainWindow restored;
    QCOMPARE(restored.geometry().size(), geometry.size());
    QVERIFY(!(restored.windowState() & Qt::WindowMaximized));
}

// The launcher is given a help collection name the test expects not to exist. Launch must return
// false and report this through exactly one message with the given title and text.
void tst_MainWindow::helpWithoutViewerSaysSo()
{
    HelpLauncher launcher(QStringLiteral("Missing.qhc"));
    QVERIFY(!launcher.launch(nullptr));
    QCOMPARE(m_dialogs->requests().size(), 1);
    QCOMPARE(m_dialogs->requests().first().title, QStringLiteral("Design Software Help"));
    QCOMPARE(m_dialogs->requests().first().text, QStringLiteral("Unable to launch help."));
}

// The extension is expected to match without regard to case. Each file, including the .txt one,
// holds a saved poster, so only its name decides whether it opens.
void tst_MainWindow::droppedPosterOpens_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("opens");

    QTest::newRow("poster") << "drop.tzf" << true;
    QTest::newRow("capital extension") << "DROP.TZF" << true;
    QTest::newRow("other file") << "drop.txt" << false;
}

// The file is saved by a standalone tab widget inside its own block, so that widget is destroyed
// before the window under test opens the file.
void tst_MainWindow::droppedPosterOpens()
{
    QFETCH(QString, fileName);
    QTemporaryDir folder;
    const QString path = folder.filePath(fileName);
    {
        DisplayViewTabWidget tabs;
        Tab *tab = tabs.newPoster(QSizeF(200, 100), 0, QMarginsF(), 593.725);
        tab->setFileName(path);
        QVERIFY(tabs.save());
    }

    MainWindow window;
    QMimeData mimeData;
    mimeData.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mimeData, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mimeData, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    // Both the drag-enter acceptance and the number of opened tabs must follow the row's expected
    // result.
    QTEST(window.designTabs()->count() == 1, "opens");
    QTEST(enter.isAccepted(), "opens");
}

// A text item in Arial 72 pt, right aligned and vertical, selected on a new poster.
static TextItem *selectedText(MainWindow &window, Tab *tab)
{
    // The item is built and added straight on the scene, without going through any action.
    Scene *scene = tab->scene();
    auto *item = new TextItem(scene->currentLayer());
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(72);
    font.setBold(true);
    item->setFont(font);
    item->setAlignment(Qt::AlignTop | Qt::AlignRight);
    item->setVertical(true);
    item->setText(QStringLiteral("Text"));
    scene->addCanvasItemToCurrentLayer(item);
    item->setSelected(true);
    // Refreshes the toolbar and action states so that they reflect the new selection.
    window.updateActionsSlot();
    return item;
}

// Bold and alignment changes must apply to the item without adding an undo step, while toggling
// Vertical adds one. Undo must also bring the checked state of the Vertical action back.
void tst_MainWindow::fontCommandsOnTextItem()
{
    MainWindow window;
    Tab *tab = newPosterThroughDialog(window);
    QVERIFY(tab);
    TextItem *item = selectedText(window, tab);

    QVERIFY(window.findChild<QToolBar *>(QStringLiteral("tbFont"))->isEnabled());
    QVERIFY(window.action(QStringLiteral("actBold"))->isChecked());
    QVERIFY(window.action(QStringLiteral("actRight"))->isChecked());
    QVERIFY(!window.action(QStringLiteral("actLeft"))->isChecked());
    QVERIFY(window.action(QStringLiteral("actVertical"))->isChecked());
    QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("sizeBox"))->currentText(),
             QStringLiteral("72"));
    // Showing the font never writes the box's own pick back to the item.
    QCOMPARE(item->font().family(), QStringLiteral("Arial"));

    window.action(QStringLiteral("actBold"))->trigger();
    QCOMPARE(item->font().weight(), QFont::Normal);
    window.action(QStringLiteral("actLeft"))->trigger();
    QCOMPARE(item->alignment(), int(Qt::AlignTop | Qt::AlignLeft));
    QVERIFY(!window.action(QStringLiteral("actRight"))->isChecked());
    QCOMPARE(tab->scene()->history()->undoCount(), 0);

    window.action(QStringLiteral("actVertical"))->trigger();
    QVERIFY(!item->isVertical());
    QCOMPARE(tab->scene()->history()->undoCount(), 1);
    window.action(QStringLiteral("actUndo"))->trigger();
    QVERIFY(item->isVertical());
    QVERIFY(window.action(QStringLiteral("actVertical"))->isChecked());

    auto *familyBox = window.findChild<QFontComboBox *>(QStringLiteral("fontBox"));
    // Picking a family in the font box must apply it to the selected item at once.
    familyBox->setCurrentFont(QFont(QStringLiteral("Liberation Serif")));
    QCOMPARE(item->font().family(), QStringLiteral("Liberation Serif"));
}

// Expected results of typing into the size box: text below its lower bound is raised to 8, numbers
// inside the range are accepted whether listed or not, and 1897 is refused while 1896 is taken.
// Words, inf and nan are refused, leaving 72. An unchanged size adds no undo step.
void tst_MainWindow::fontSizeBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("undoSteps");

    QTest::newRow("below the smallest entry") << "5" << 8.0 << "8" << 1;
    QTest::newRow("not an entry") << "100" << 100.0 << "100" << 1;
    QTest::newRow("an entry") << "120" << 120.0 << "120" << 1;
    QTest::newRow("same size") << "72" << 72.0 << "72" << 0;
    QTest::newRow("not a number") << "big" << 72.0 << "72" << 0;
    QTest::newRow("infinite") << "inf" << 72.0 << "72" << 0;
    QTest::newRow("not a finite number") << "nan" << 72.0 << "72" << 0;
    QTest::newRow("above the largest entry") << "1897" << 72.0 << "72" << 0;
    QTest::newRow("the largest entry") << "1896" << 1896.0 << "1896" << 1;
}

void tst_MainWindow::fontSizeBox()
{
    QFETCH(QString, typed);
    QFETCH(double, points);
    QFETCH(QString, shown);
    QFETCH(int, undoSteps);

    MainWindow window;
    Tab *tab = newPosterThroughDialog(window);
    QVERIFY(tab);
    TextItem *item = selectedText(window, tab);
    auto *sizeBox = window.findChild<QComboBox *>(QStringLiteral("sizeBox"));
    // Focus and a Return key press commit the edited text the way a user typing into the box
    // would.
    sizeBox->setFocus();
    sizeBox->setEditText(typed);
    QTest::keyClick(sizeBox, Qt::Key_Return);

    QCOMPARE(item->font().pointSizeF(), points);
    // The list keeps its 16 entries, so typed sizes are never added to it.
    QCOMPARE(sizeBox->count(), 16);
    QCOMPARE(sizeBox->currentText(), shown);
    QCOMPARE(tab->scene()->history()->undoCount(), undoSteps);
}

// Adds a text item to the current layer, selected or not. It does not refresh the actions, so
// callers call updateActionsSlot themselves.
static TextItem *addText(Tab *tab, const QString &text, bool selected)
{
    Scene *scene = tab->scene();
    auto *item = new TextItem(scene->currentLayer());
    item->setText(text);
    scene->addCanvasItemToCurrentLayer(item);
    item->setSelected(selected);
    return item;
}

// Select All expects at least one item on the poster. Delete, Lock and Dimensions expect at least
// one selected item.
void tst_MainWindow::editCommandStates_data()
{
    QTest::addColumn<bool>("withTab");
    QTest::addColumn<int>("items");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<bool>("itemCommands");

    QTest::newRow("no poster") << false << 0 << false << false << false;
    QTest::newRow("empty poster") << true << 0 << false << false << false;
    QTest::newRow("item not selected") << true << 1 << false << true << false;
    QTest::newRow("item selected") << true << 1 << true << true << true;
}

void tst_MainWindow::editCommandStates()
{
    QFETCH(bool, withTab);
    QFETCH(int, items);
    QFETCH(bool, selected);
    QFETCH(bool, selectAll);
    QFETCH(bool, itemCommands);

    MainWindow window;
    if (withTab) {
        Tab *tab = newPosterThroughDialog(window);
        QVERIFY(tab);
        // Every added item gets the same selection flag from the row.
        for (int i = 0; i < items; ++i)
            addText(tab, QStringLiteral("Item"), selected);
    }
    window.updateActionsSlot();
    QCOMPARE(window.action(QStringLiteral("actSelectAll"))->isEnabled(), selectAll);
    for (const char *name : {"actDelete", "actLock", "actDimensions"})
        QVERIFY2(window.action(QLatin1String(name))->isEnabled() == itemCommands, name);
}

// Select All must select both unselected items. Delete must then remove both as a single undo step
// and disable itself, and one undo must restore both.
void tst_MainWindow::selectAllDeleteAndUndo()
{
    MainWindow window;
    Tab *tab = newPosterThroughDialog(window);
    QVERIFY(tab);
    Scene *scene = tab->scene();
    addText(tab, QStringLiteral("One"), false);
    addText(tab, QStringLiteral("Two"), false);
    window.updateActionsSlot();
    const int stepsBefore = scene->history()->undoCount();

    window.action(QStringLiteral("actSelectAll"))->trigger();
    QCOMPARE(scene->selectedCanvasItems().size(), 2);
    QVERIFY(window.action(QStringLiteral("actDelete"))->isEnabled());
    window.action(QStringLiteral("actDelete"))->trigger();
    QVERIFY(scene->canvasItems().isEmpty());
    QCOMPARE(scene->history()->undoCount(), stepsBefore + 1);
    QVERIFY(!window.action(QStringLiteral("actDelete"))->isEnabled());
    window.action(QStringLiteral("actUndo"))->trigger();
    QCOMPARE(scene->canvasItems().size(), 2);
}

// Locking three selected items must be one undo step and leave the Lock action checked. A single
// undo must unlock every one of them.
void tst_MainWindow::lockSeveralItemsIsOneStep()
{
    MainWindow window;
    Tab *tab = newPosterThroughDialog(window);
    QVERIFY(tab);
    Scene *scene = tab->scene();
    const QList<TextItem *> items{addText(tab, QStringLiteral("One"), true),
                                  addText(tab, QStringLiteral("Two"), true),
                                  addText(tab, QStringLiteral("Three"), true)};
    window.updateActionsSlot();
    const int stepsBefore = scene->history()->undoCount();

    window.action(QStringLiteral("actLock"))->trigger();
    for (TextItem *item : items)
        QVERIFY(item->isLocked());
    QVERIFY(window.action(QStringLiteral("actLock"))->isChecked());
    QCOMPARE(scene->history()->undoCount(), stepsBefore + 1);
    window.action(QStringLiteral("actUndo"))->trigger();
    for (TextItem *item : items)
        QVERIFY(!item->isLocked());
}

// The dimensions dialog must apply to every selected item as one undo step. Raising X by one must
// move the first item and give both items the same x. One undo must put the first item back.
void tst_MainWindow::dimensionsApplyToSelectionInOneStep()
{
    MainWindow window;
    Tab *tab = newPosterThroughDialog(window);
    QVERIFY(tab);
    Scene *scene = tab->scene();
    TextItem *first = addText(tab, QStringLiteral("One"), true);
    TextItem *second = addText(tab, QStringLiteral("Two"), true);
    window.updateActionsSlot();
    const int stepsBefore = scene->history()->undoCount();
    const QPointF firstBefore = first->position();

    bool shown = false;
    // The flag is captured by reference. This is sound only because the answer runs during the
    // trigger below, while the local flag still exists.
    m_dialogs->queueDialog([&shown](QDialog *dialog) {
        if (!qobject_cast<DimensionsDialog *>(dialog))
            return int(QDialog::Rejected);
        shown = true;
        auto x = dialog->findChild<QDoubleSpinBox *>(QStringLiteral("xSpinBox"));
        x->setValue(x->value() + 1.0);
        return int(QDialog::Accepted);
    });
    window.action(QStringLiteral("actDimensions"))->trigger();
    QVERIFY(shown);
    QCOMPARE(first->geometry().x, second->geometry().x);
    QVERIFY(first->position() != firstBefore);
    QCOMPARE(scene->history()->undoCount(), stepsBefore + 1);
    window.action(QStringLiteral("actUndo"))->trigger();
    QCOMPARE(first->position(), firstBefore);
}

// An inserted item must become the primary item, be centred on the poster within 0.01, and take
// one undo step. Undo must then leave the poster empty.
void tst_MainWindow::insertItemCentresAndSelects()
{
    MainWindow window;
    auto *orphan = new TextItem(nullptr);
    window.insertItem(orphan->graphicsItem()); // no poster: the item is deleted
    Tab *tab = newPosterThroughDialog(window);
    QVERIFY(tab);
    Scene *scene = tab->scene();
    auto *item = new TextItem(nullptr);
    item->setText(QStringLiteral("New"));
    const int stepsBefore = scene->history()->undoCount();

    window.insertItem(item);
    QCOMPARE(scene->primaryItem(), item);
    const QRectF bounds = item->sceneBoundingRect();
    const QSizeF poster = scene->posterSize();
    QVERIFY(qAbs(bounds.center().x() - poster.width() / 2) < 0.01);
    QVERIFY(qAbs(bounds.center().y() - poster.height() / 2) < 0.01);
    QCOMPARE(scene->history()->undoCount(), stepsBefore + 1);
    window.action(QStringLiteral("actUndo"))->trigger();
    QVERIFY(scene->canvasItems().isEmpty());
}

// In a 1280 x 800 window, the left and right docks together may take at most 1280 / 3 = 426 pixels
// in integer division. The failure message prints both widths.
void tst_MainWindow::docksLeaveMostOfASmallScreen()
{
    MainWindow window;
    window.setWindowState(Qt::WindowNoState);
    window.resize(1280, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int left = window.findChild<QDockWidget *>(QStringLiteral("dwStockTools"))->width();
    const int right = window.findChild<QDockWidget *>(QStringLiteral("dockStrokeFill"))->width();
    QVERIFY2(left + right <= 1280 / 3, qPrintable(QStringLiteral("%1 + %2").arg(left).arg(right)));
}

// Choosing the text shelf and then double-clicking the first palette entry must put exactly one
// item on the poster. It must become primary, be centred horizontally within 0.01, and be undoable
// as one step.
void tst_MainWindow::paletteEntryGoesOnThePoster()
{
    MainWindow window;
    Tab *tab = newPosterThroughDialog(window);
    QVERIFY(tab);
    Scene *scene = tab->scene();
    auto palette = window.findChild<PathItemCase *>(QStringLiteral("dockedPathItemCase"));
    QVERIFY(palette);
    palette->shelf(QStringLiteral("btnText"))->click();
    const int stepsBefore = scene->history()->undoCount();

    // The slot is called by name through the meta-object system. If no slot has that name,
    // invokeMethod returns false, and the item count check below fails.
    QMetaObject::invokeMethod(palette, "on_listView_doubleClicked",
                              Q_ARG(QModelIndex, palette->listView()->model()->index(0, 0)));
    QCOMPARE(scene->canvasItems().size(), 1);
    CanvasItem *item = scene->canvasItems().first();
    QCOMPARE(scene->primaryItem(), item);
    const QRectF bounds = item->graphicsItem()->sceneBoundingRect();
    QVERIFY(qAbs(bounds.center().x() - scene->posterSize().width() / 2) < 0.01);
    QCOMPARE(scene->history()->undoCount(), stepsBefore + 1);
    window.action(QStringLiteral("actUndo"))->trigger();
    QVERIFY(scene->canvasItems().isEmpty());
}

void tst_MainWindow::itemMenuOffersDimensionsAndLock()
{
    MainWindow window;
    Tab *tab = newPosterThroughDialog(window);
    QVERIFY(tab);
    TextItem *item = addText(tab, QStringLiteral("Menu"), false);
    window.updateActionsSlot();
    QVERIFY(!window.action(QStringLiteral("actLock"))->isEnabled());

    // The menu acts on the item it was opened for, even when that item is not selected.
    // A script picks only enabled entries, so reaching the dialog shows Dimensions was enabled.
    bool dimensionsShown = false;
    m_dialogs->queueMenuEntry(QStringLiteral("actDimensions"));
    m_dialogs->queueDialog([&dimensionsShown](QDialog *dialog) {
        dimensionsShown = qobject_cast<DimensionsDialog *>(dialog) != nullptr;
        return int(QDialog::Rejected);
    });
    window.contextMenuSlot(item, QPoint(100, 100));
    QVERIFY(dimensionsShown);
    QCOMPARE(m_dialogs->requests().constFirst().kind, Dialogs::Kind::Menu);
    // The recorded menu must offer Dimensions and Lock, in that order.
    QCOMPARE(m_dialogs->requests().constFirst().text, QStringLiteral("actDimensions,actLock"));

    // Choosing Lock from the same menu must lock the unselected item in one undo step. Afterwards
    // the window's Dimensions and Lock actions are both expected to be disabled.
    m_dialogs->queueMenuEntry(QStringLiteral("actLock"));
    window.contextMenuSlot(item, QPoint(100, 100));
    QVERIFY(!window.action(QStringLiteral("actDimensions"))->isEnabled());
    QVERIFY(item->isLocked());
    QVERIFY(!window.action(QStringLiteral("actLock"))->isEnabled());
    QCOMPARE(tab->scene()->history()->undoCount(), 1);
}

namespace {

// Adds an unselected three-point path spanning rect's width and height to the current layer, then
// moves it to rect's top-left corner.
DrawingItem *addDrawing(Scene *scene, const QRectF &rect)
{
    auto *item = new DrawingItem(scene->currentLayer());
    item->setPoints(
        {QPointF(0, 0), QPointF(rect.width(), 0), QPointF(rect.width(), rect.height())});
    scene->addCanvasItemToCurrentLayer(item);
    item->setPosition(rect.topLeft());
    return item;
}

// Counts the scene's canvas items whose graphics item has the group type.
int groupCount(const Scene *scene)
{
    const QList<CanvasItem *> items = scene->canvasItems();
    return int(std::count_if(items.cbegin(), items.cend(), [](const CanvasItem *item) {
        return item->graphicsItem()->type() == GroupItemType;
    }));
}

} // namespace

// Walks the edit commands through a selection. Two drawings are grouped into one group, which is
// copied and pasted to make two. Ungrouping one leaves one group and its two selected members,
// undo brings back two groups, and cutting leaves one. None of this may show a dialog or message.
void tst_MainWindow::editCommandsFollowTheSelection()
{
    MainWindow window;
    Tab *tab = newPosterThroughDialog(window);
    QVERIFY(tab);
    Scene *scene = tab->scene();
    auto enabled = [&window](const char *name) {
        return window.action(QLatin1String(name))->isEnabled();
    };
    addDrawing(scene, QRectF(20, 20, 30, 30))->graphicsItem()->setSelected(true);
    addDrawing(scene, QRectF(80, 40, 30, 30))->graphicsItem()->setSelected(true);
    window.updateActionsSlot();
    QVERIFY(enabled("actGroup"));
    QVERIFY(!enabled("actUngroup"));
    QVERIFY(enabled("actCut"));
    QVERIFY(!enabled("actPaste"));

    window.action(QStringLiteral("actGroup"))->trigger();
    QCOMPARE(groupCount(scene), 1);
    QVERIFY(!enabled("actGroup"));
    QVERIFY(enabled("actUngroup"));

    window.action(QStringLiteral("actCopy"))->trigger();
    QVERIFY(enabled("actPaste"));
    window.action(QStringLiteral("actPaste"))->trigger();
    QCOMPARE(groupCount(scene), 2);

    window.action(QStringLiteral("actUngroup"))->trigger();
    QCOMPARE(groupCount(scene), 1);
    QCOMPARE(scene->selectedCanvasItems().size(), 2);
    QVERIFY(enabled("actGroup"));
    window.action(QStringLiteral("actUndo"))->trigger();
    QCOMPARE(groupCount(scene), 2);

    window.action(QStringLiteral("actCut"))->trigger();
    QCOMPARE(groupCount(scene), 1);
    QVERIFY(m_dialogs->requests().isEmpty());
}

// Grouping a selection that contains a locked item must show one message with the given title and
// text. A group is still made, and the locked item stays outside it with no parent.
void tst_MainWindow::groupLeavesLockedItemsOut()
{
    MainWindow window;
    Tab *tab = newPosterThroughDialog(window);
    QVERIFY(tab);
    Scene *scene = tab->scene();
    CanvasItem *locked = addDrawing(scene, QRectF(20, 20, 30, 30));
    locked->setLocked(true);
    locked->graphicsItem()->setSelected(true);
    addDrawing(scene, QRectF(80, 40, 30, 30))->graphicsItem()->setSelected(true);
    addDrawing(scene, QRectF(120, 40, 30, 30))->graphicsItem()->setSelected(true);
    window.updateActionsSlot();
    window.action(QStringLiteral("actGroup"))->trigger();
    QCOMPARE(m_dialogs->requests().size(), 1);
    QCOMPARE(m_dialogs->requests().first().title, QStringLiteral("Create group"));
    QCOMPARE(m_dialogs->requests().first().text,
             QStringLiteral("Locked items cannot be added to groups."));
    QCOMPARE(groupCount(scene), 1);
    QVERIFY(!locked->graphicsItem()->parentItem());
}

// Each row holds the file's bytes, its name, the item type expected, and the messages expected in
// order. An item type of 0 means no item should be created, and %1 in a message stands for the
// file's path.
void tst_MainWindow::droppedPicture_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("itemType");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("svg becomes a symbol")
        << QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                      R"(<rect width="10" height="10"/></svg>)")
        << "art.svg" << int(SymbolItemType) << QStringList();
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The picture is 4000 pixels wide so that it is wider than the poster, and the size check
        // at the end can show it was fitted.
        QImage image(4000, 10, QImage::Format_RGB32);
        image.fill(Qt::black);
        image.save(&buffer, "png");
    }
    QTest::newRow("png becomes a picture")
        << png << "photo.png" << int(PixmapItemType) << QStringList();
    QTest::newRow("unreadable picture")
        << QByteArray("not a picture") << "broken.png" << 0
        << QStringList{QStringLiteral("Could not load bitmap data"),
                       QStringLiteral("Could not load image file '%1'")};
}

void tst_MainWindow::droppedPicture()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, fileName);
    QFETCH(int, itemType);
    QFETCH(QStringList, messages);
    QTemporaryDir folder;
    const QString path = folder.filePath(fileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();

    MainWindow window;
    Tab *tab = newPosterThroughDialog(window);
    QVERIFY(tab);
    QMimeData mimeData;
    mimeData.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mimeData, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mimeData, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);

    QStringList shown;
    for (const DialogScript::Request &request : m_dialogs->requests())
        shown.append(request.text);
    // Puts the dropped file's path in place of %1, so that the expected messages match the
    // recorded texts exactly.
    for (QString &message : messages)
        message = message.arg(path);
    QCOMPARE(shown, messages);
    const QList<CanvasItem *> items = tab->scene()->canvasItems();
    // A successful drop creates exactly one item, and a failed one creates none.
    QCOMPARE(items.size(), itemType ? 1 : 0);
    if (!itemType)
        return;
    QCOMPARE(items.first()->graphicsItem()->type(), itemType);
    QVERIFY(items.first()->graphicsItem()->isSelected());
    // Adding the dropped item must be a single undo step, and the item must be selected.
    QCOMPARE(tab->scene()->history()->undoCount(), 1);
    // A picture wider than the poster is fitted into it.
    const QSizeF poster = tab->scene()->posterSize();
    // The small tolerance allows for rounding when the picture's width is scaled to the poster's
    // width.
    QVERIFY(items.first()->size().width() <= poster.width() + 1e-9);
}

// QTEST_MAIN creates the application object and runs every test slot. The moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
