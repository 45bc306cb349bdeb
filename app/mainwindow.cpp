/*
 * Builds the window's commands from the actionSpecs table, places them in menus, tool bars and
 * docks, and wires slots by object name through connectSlotsByName. Most command slots act on the
 * current tab's scene through the command helpers and then call updateActionsSlot, which
 * recomputes enabled and checked states from the current tab, its selection and the clipboard.
 * While that refresh runs, m_actionsLive is false, so the vertical-text and effect handlers ignore
 * check changes the refresh makes. The window also owns the shared clipboard and printer, passes
 * config changes on to all tabs, checks files on activation, accepts dropped posters and pictures,
 * and saves geometry and settings on close.
 */
#include "app/mainwindow.h"

#include "app/aboutdialog.h"
#include "app/autosaver.h"
#include "app/config.h"
#include "app/displayviewtabwidget.h"
#include "app/optionsdialog.h"
#include "app/statusicon.h"
#include "app/tab.h"

#include "document/canvasitem.h"
#include "document/layer.h"
#include "document/pastelist.h"
#include "document/scene.h"
#include "document/snapsuspension.h"
#include "document/undo/history.h"
#include "document/undo/opinsert.h"
#include "document/widgets/dimensionsdialog.h"
#include "document/widgets/dlgnewposter.h"
#include "document/widgets/layerwidget.h"
#include "export/widgets/exportdialog.h"
#include "items/barcodeitem.h"
#include "items/clipboardcommands.h"
#include "items/groupcommands.h"
#include "items/pathcommands.h"
#include "items/pathitem.h"
#include "items/pathstate.h"
#include "items/textcommands.h"
#include "items/textitem.h"
#include "items/textstate.h"
#include "items/widgets/barcodedialog.h"
#include "items/widgets/strokefillwidget.h"
#include "items/widgets/textedit.h"
#include "palette/pathitemcase.h"
#include "platform/dialogs.h"
#include "platform/droppedfiles.h"
#include "platform/helplauncher.h"
#include "print/printcommands.h"
#include "print/printer.h"
#include "print/widgets/printprogressdialog.h"
#include "resources/widgets/resourcesbrowserdialog.h"
#include "view/displayview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressDialog>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>

#include <cmath>
#include <iterator>

namespace {

// One command: object name, text marked for translation, shortcut or null, whether it is
// checkable, and tooltip or null.
struct ActionSpec
{
    const char *name;
    const char *text;
    const char *shortcut;
    bool checkable;
    const char *toolTip;
};

// Every command of the window. The icon of a command is named after it without "act".
const ActionSpec actionSpecs[] = {
    {"actNew", QT_TRANSLATE_NOOP("MainWindow", "New"), "Ctrl+N", false, nullptr},
    {"actOpen", QT_TRANSLATE_NOOP("MainWindow", "Open"), "Ctrl+O", false, nullptr},
    {"actSave", QT_TRANSLATE_NOOP("MainWindow", "Save"), "Ctrl+S", false, nullptr},
    {"actSaveAs", QT_TRANSLATE_NOOP("MainWindow", "Save As..."), nullptr, false, nullptr},
    {"actSaveAll", QT_TRANSLATE_NOOP("MainWindow", "Save All"), "Ctrl+Shift+S", false, nullptr},
    {"actExportToVFF", QT_TRANSLATE_NOOP("MainWindow", "Export to VFF..."), nullptr, false,
     nullptr},
    {"actExport", QT_TRANSLATE_NOOP("MainWindow", "Export..."), "Ctrl+E", false,
     QT_TRANSLATE_NOOP("MainWindow", "Export the poster as a PDF, PNG or SVG file")},
    {"actClose", QT_TRANSLATE_NOOP("MainWindow", "Close"), "Ctrl+W", false, nullptr},
    {"actCloseAll", QT_TRANSLATE_NOOP("MainWindow", "Close All"), nullptr, false, nullptr},
    {"actPrint", QT_TRANSLATE_NOOP("MainWindow", "&Print"), "Ctrl+P", false, nullptr},
    {"actPrinterSetup", QT_TRANSLATE_NOOP("MainWindow", "Printer Settings..."), nullptr, false,
     QT_TRANSLATE_NOOP("MainWindow", "Choose printer and printer settings")},
    {"actQuickPrint", QT_TRANSLATE_NOOP("MainWindow", "Quick Print"), nullptr, false, nullptr},
    {"actExit", QT_TRANSLATE_NOOP("MainWindow", "E&xit"), nullptr, false, nullptr},
    {"actUndo", QT_TRANSLATE_NOOP("MainWindow", "&Undo"), "Ctrl+Z", false, nullptr},
    {"actRedo", QT_TRANSLATE_NOOP("MainWindow", "&Redo"), "Ctrl+Y", false, nullptr},
    {"actCut", QT_TRANSLATE_NOOP("MainWindow", "Cu&t"), "Ctrl+X", false, nullptr},
    {"actCopy", QT_TRANSLATE_NOOP("MainWindow", "&Copy"), "Ctrl+C", false, nullptr},
    {"actPaste", QT_TRANSLATE_NOOP("MainWindow", "&Paste"), "Ctrl+V", false, nullptr},
    {"actSelectAll", QT_TRANSLATE_NOOP("MainWindow", "Select &All"), "Ctrl+A", false, nullptr},
    {"actDelete", QT_TRANSLATE_NOOP("MainWindow", "Delete"), "Del", false, nullptr},
    {"actDimensions", QT_TRANSLATE_NOOP("MainWindow", "Dimensions"), "F3", false, nullptr},
    {"actLock", QT_TRANSLATE_NOOP("MainWindow", "Lock"), nullptr, true,
     QT_TRANSLATE_NOOP("MainWindow", "Lock or unlock item")},
    {"actSnapToGrid", QT_TRANSLATE_NOOP("MainWindow", "Snap to Grid"), "F11", true, nullptr},
    {"actShowGrid", QT_TRANSLATE_NOOP("MainWindow", "Show Grid"), "F12", true, nullptr},
    {"actZoomIn", QT_TRANSLATE_NOOP("MainWindow", "Zoom In"), "Ctrl++", false, nullptr},
    {"actZoomOut", QT_TRANSLATE_NOOP("MainWindow", "Zoom Out"), "Ctrl+-", false, nullptr},
    {"actZoomWindow", QT_TRANSLATE_NOOP("MainWindow", "Fit in window"), "Ctrl+0", false, nullptr},
    {"actEditResources", QT_TRANSLATE_NOOP("MainWindow", "&Resource Browser..."), nullptr, false,
     nullptr},
    {"actOptions", QT_TRANSLATE_NOOP("MainWindow", "&Options"), nullptr, false, nullptr},
    {"actContents", QT_TRANSLATE_NOOP("MainWindow", "&Contents"), "F1", false, nullptr},
    {"actIndex", QT_TRANSLATE_NOOP("MainWindow", "&Index"), nullptr, false, nullptr},
    {"actSearch", QT_TRANSLATE_NOOP("MainWindow", "&Search"), nullptr, false, nullptr},
    {"actAbout", QT_TRANSLATE_NOOP("MainWindow", "&About..."), nullptr, false, nullptr},
    {"actBold", QT_TRANSLATE_NOOP("MainWindow", "Bold"), nullptr, true, nullptr},
    {"actItalic", QT_TRANSLATE_NOOP("MainWindow", "Italic"), nullptr, true, nullptr},
    {"actUnderline", QT_TRANSLATE_NOOP("MainWindow", "Underline"), nullptr, true, nullptr},
    {"actLeft", QT_TRANSLATE_NOOP("MainWindow", "Left"), nullptr, true, nullptr},
    {"actCenter", QT_TRANSLATE_NOOP("MainWindow", "Center"), nullptr, true, nullptr},
    {"actRight", QT_TRANSLATE_NOOP("MainWindow", "Right"), nullptr, true, nullptr},
    {"actVertical", QT_TRANSLATE_NOOP("MainWindow", "Vertical"), nullptr, true,
     QT_TRANSLATE_NOOP("MainWindow", "Vertical Text")},
    {"actAlignObjsLeft", QT_TRANSLATE_NOOP("MainWindow", "Align Left"), nullptr, false, nullptr},
    {"actAlignObjsCenter", QT_TRANSLATE_NOOP("MainWindow", "Align Center"), nullptr, false,
     nullptr},
    {"actAlignObjsRight", QT_TRANSLATE_NOOP("MainWindow", "Align Right"), nullptr, false, nullptr},
    {"actAlignObjsTop", QT_TRANSLATE_NOOP("MainWindow", "Align Top"), nullptr, false, nullptr},
    {"actAlignObjsMiddle", QT_TRANSLATE_NOOP("MainWindow", "Align Middle"), nullptr, false,
     nullptr},
    {"actAlignObjsBottom", QT_TRANSLATE_NOOP("MainWindow", "Align Bottom"), nullptr, false,
     nullptr},
    {"actCenterObjsHorz", QT_TRANSLATE_NOOP("MainWindow", "Center Horizontally"), nullptr, false,
     nullptr},
    {"actCenterObjsVert", QT_TRANSLATE_NOOP("MainWindow", "Center Vertically"), nullptr, false,
     nullptr},
    {"actBringForward", QT_TRANSLATE_NOOP("MainWindow", "Bring Forward"), nullptr, false, nullptr},
    {"actSendBackward", QT_TRANSLATE_NOOP("MainWindow", "Send Backward"), nullptr, false, nullptr},
    {"actBringToFront", QT_TRANSLATE_NOOP("MainWindow", "Bring To Front"), nullptr, false, nullptr},
    {"actSendToBack", QT_TRANSLATE_NOOP("MainWindow", "Send To Back"), nullptr, false, nullptr},
    {"actGroup", QT_TRANSLATE_NOOP("MainWindow", "Group"), "F10", false, nullptr},
    {"actUngroup", QT_TRANSLATE_NOOP("MainWindow", "Ungroup"), "F10", false, nullptr},
    {"actInvert", QT_TRANSLATE_NOOP("MainWindow", "Invert"), "F6", true, nullptr},
    {"actMirrorX", QT_TRANSLATE_NOOP("MainWindow", "MirrorX"), "F7", true,
     QT_TRANSLATE_NOOP("MainWindow", "Mirror about y axis")},
    {"actMirrorY", QT_TRANSLATE_NOOP("MainWindow", "MirrorY"), "F8", true,
     QT_TRANSLATE_NOOP("MainWindow", "Mirror about x axis")},
    {"actShadow", QT_TRANSLATE_NOOP("MainWindow", "Shadow"), "F9", true, nullptr},
};

// Commands whose features are not part of the program yet. They are shown so that the menus
// have their final form, but stay disabled whatever the poster's state.
const QStringList unavailableActions{};

// The size box's stock entries, in order. Entry 0 (8) is the smallest size applied and the last
// (1896) the largest accepted. trimSizeBox keeps exactly these entries.
const int fontSizes[]
    = {8, 24, 40, 72, 120, 168, 216, 264, 312, 360, 408, 456, 600, 744, 1320, 1896};
constexpr int fontSizeCount = int(std::size(fontSizes));

// Visible items of the current layer that are not inside a group can be selected all at once.
bool hasSelectableItemsOnCurrentLayer(const Scene *scene)
{
    // With no current layer there is nothing to select.
    if (!scene->currentLayer())
        return false;
    const QList<CanvasItem *> items = scene->itemsOfLayer(scene->currentLayer()->id());
    return std::any_of(items.cbegin(), items.cend(), [](const CanvasItem *item) {
        const QGraphicsItem *graphicsItem = item->graphicsItem();
        return graphicsItem->isVisible() && !item->inPermanentGroup() && !item->inTemporaryGroup();
    });
}

// Drops the leading "act" and lowercases the rest, so "actZoomIn" gives
// ":/resources/resources/icons/zoomin.svg".
QString iconPath(const char *actionName)
{
    return QStringLiteral(":/resources/resources/icons/%1.svg")
        .arg(QString::fromLatin1(actionName + 3).toLower());
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_helpLauncher(std::make_unique<HelpLauncher>(QStringLiteral("Tessaly.qhc")))
    , m_clipboard(std::make_unique<PasteList>())
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(tr("Tessaly"));
    setWindowIcon(QIcon(QStringLiteral(":/resources/resources/Tessaly.svg")));
    resize(800, 600);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);

    auto centralWidget = new QWidget(this);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    auto centralLayout = new QHBoxLayout(centralWidget);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    m_designTabs = new DisplayViewTabWidget(centralWidget);
    m_designTabs->setObjectName(QStringLiteral("designTabs"));
    centralLayout->addWidget(m_designTabs);
    setCentralWidget(centralWidget);

    // Actions come first because menus and tool bars look them up by name.
    createActions();
    createMenus();
    createToolBars();
    createDocks();
    createStatusBar();

    Config &config = Config::instance();
    action(QStringLiteral("actSnapToGrid"))->setChecked(config.isSnapToGrid());
    action(QStringLiteral("actShowGrid"))->setChecked(config.isShowGrid());

    connect(m_strokeFillWidget, &StrokeFillWidget::pathApplySignal, this,
            &MainWindow::pathApplySlot);
    connect(m_designTabs, &DisplayViewTabWidget::contextMenuSignal, this,
            &MainWindow::contextMenuSlot);
    connect(&config, &Config::unitsChangedSignal, this, &MainWindow::unitsChangedSlot);
    connect(&config, &Config::showRulersChangedSignal, this, &MainWindow::showRulersChangedSlot);
    connect(&config, &Config::colorsChangedSignal, this, &MainWindow::colorsChangedSlot);
    connect(m_fontBox, &QFontComboBox::currentFontChanged, this,
            &MainWindow::fontFamilyChangedSlot);
    connect(m_sizeBox, &QComboBox::textActivated, this, &MainWindow::fontSizeChangedSlot);
    // Text items ask the user for their text through the window's one "Enter Text" dialog.
    TextItem::setTextEditor([this](const QString &text) { return textEdit()->edit(text); });
    // Each barcode edit opens its own modal dialog on the stack, parented to the window.
    BarcodeItem::setEditor([this](const BarcodeProperties &properties) {
        BarcodeDialog dialog(this);
        return dialog.edit(properties);
    });
    connect(m_clipboard.get(), &PasteList::pasteEnableSignal, this, &MainWindow::pasteEnableSlot);
    // A second key sequence for Zoom In, since the action itself holds the single shortcut from
    // actionSpecs.
    auto zoomInShortcut = new QShortcut(QKeySequence(tr("Ctrl+=")), this);
    connect(zoomInShortcut, &QShortcut::activated, action(QStringLiteral("actZoomIn")),
            &QAction::trigger);
    // Must run after every named child exists. It connects slots named on_<objectName>_<signal>,
    // such as on_actNew_triggered and on_designTabs_currentChanged, and a child created later gets
    // no connection.
    QMetaObject::connectSlotsByName(this);

    setActionEnabled(QStringLiteral("actPaste"), false);
    setActionEnabled(QStringLiteral("actUndo"), false);
    setActionEnabled(QStringLiteral("actRedo"), false);

    restoreWindowGeometry();
    // Defaults are set before loading, so a key missing from the settings file, or one holding an
    // unusable value, keeps its default.
    config.setDefaults();
    config.load();

    updateActionsSlot();
    setAcceptDrops(true);
    m_autoSaver = std::make_unique<AutoSaver>(m_designTabs, AutoSaver::defaultFolder());
    // Until this point, the toggle and effect handlers that check this flag ignore the check
    // changes made while building the window.
    m_actionsLive = true;
}

// The static editors capture this window, so they are cleared before it goes away.
MainWindow::~MainWindow()
{
    TextItem::setTextEditor({});
    BarcodeItem::setEditor({});
}

// The dialog is created on first use and parented to the window, which owns it from then on.
TextEdit *MainWindow::textEdit()
{
    if (!m_textEdit)
        m_textEdit = new TextEdit(this);
    return m_textEdit;
}

// Restored tabs are connected like opened ones. The count of restored tabs is returned.
int MainWindow::offerRecovery()
{
    const QList<Tab *> restored = m_autoSaver->offerRestore(this);
    for (Tab *tab : restored)
        connectTab(tab);
    updateActionsSlot();
    return int(restored.size());
}

// Each action is owned by the window and stored in m_actions under its object name, where action()
// finds it.
void MainWindow::createActions()
{
    for (const ActionSpec &spec : actionSpecs) {
        auto newAction = new QAction(tr(spec.text), this);
        newAction->setObjectName(QLatin1String(spec.name));
        newAction->setIcon(QIcon(iconPath(spec.name)));
        newAction->setCheckable(spec.checkable);
        if (spec.shortcut)
            newAction->setShortcut(QKeySequence(QLatin1String(spec.shortcut)));
        if (spec.toolTip)
            newAction->setToolTip(tr(spec.toolTip));
        m_actions.insert(newAction->objectName(), newAction);
    }
    // Group and Ungroup share F10; only one of them is ever enabled, so the key is not
    // ambiguous.
    for (const QString &name : unavailableActions)
        action(name)->setEnabled(false);
}

void MainWindow::createMenus()
{
    // An entry "|" becomes a separator. Every other entry names an action in m_actions.
    auto addMenu
        = [this](const char *objectName, const QString &title, const QStringList &entries) {
              QMenu *menu = menuBar()->addMenu(title);
              menu->setObjectName(QLatin1String(objectName));
              for (const QString &entry : entries) {
                  if (entry == QLatin1String("|"))
                      menu->addSeparator();
                  else
                      menu->addAction(action(entry));
              }
              return menu;
          };
    menuBar()->setObjectName(QStringLiteral("menuBar"));
    addMenu("menu_File", tr("&File"),
            {QStringLiteral("actNew"), QStringLiteral("actOpen"), QStringLiteral("|"),
             QStringLiteral("actSave"), QStringLiteral("actSaveAs"), QStringLiteral("actSaveAll"),
             QStringLiteral("|"), QStringLiteral("actExportToVFF"), QStringLiteral("actExport"),
             QStringLiteral("|"), QStringLiteral("actClose"), QStringLiteral("actCloseAll"),
             QStringLiteral("|"), QStringLiteral("actPrint"), QStringLiteral("actPrinterSetup"),
             QStringLiteral("|"), QStringLiteral("actExit")});
    addMenu("menu_Edit", tr("&Edit"),
            {QStringLiteral("actUndo"), QStringLiteral("actRedo"), QStringLiteral("|"),
             QStringLiteral("actCut"), QStringLiteral("actCopy"), QStringLiteral("actPaste"),
             QStringLiteral("|"), QStringLiteral("actSelectAll"), QStringLiteral("actDelete"),
             QStringLiteral("actDimensions")});
    // The View menu starts empty and gets its Grid and Zoom submenus below.
    QMenu *viewMenu = addMenu("menuView", tr("&View"), {});
    QMenu *gridMenu = viewMenu->addMenu(tr("Grid"));
    gridMenu->setObjectName(QStringLiteral("menuGrid"));
    gridMenu->addAction(action(QStringLiteral("actSnapToGrid")));
    gridMenu->addAction(action(QStringLiteral("actShowGrid")));
    QMenu *zoomMenu = viewMenu->addMenu(tr("Zoom"));
    zoomMenu->setObjectName(QStringLiteral("menuZoom"));
    zoomMenu->addAction(action(QStringLiteral("actZoomIn")));
    zoomMenu->addAction(action(QStringLiteral("actZoomOut")));
    zoomMenu->addSeparator();
    zoomMenu->addAction(action(QStringLiteral("actZoomWindow")));
    addMenu(
        "menu_Tools", tr("&Tools"),
        {QStringLiteral("actEditResources"), QStringLiteral("|"), QStringLiteral("actOptions")});
    addMenu("menu_Help", tr("&Help"),
            {QStringLiteral("actContents"), QStringLiteral("actIndex"), QStringLiteral("actSearch"),
             QStringLiteral("|"), QStringLiteral("actAbout")});
}

// A tool bar needs an object name so that saveState and restoreState can match it.
QToolBar *MainWindow::addNamedToolBar(const QString &objectName, const QString &title)
{
    QToolBar *toolBar = addToolBar(title);
    toolBar->setObjectName(objectName);
    return toolBar;
}

void MainWindow::createToolBars()
{
    auto fill = [this](QToolBar *toolBar, const QStringList &entries) {
        for (const QString &entry : entries) {
            if (entry == QLatin1String("|"))
                toolBar->addSeparator();
            else
                toolBar->addAction(action(entry));
        }
    };
    fill(addNamedToolBar(QStringLiteral("tbStandard"), tr("Standard")),
         {QStringLiteral("actNew"), QStringLiteral("actOpen"), QStringLiteral("actSave"),
          QStringLiteral("actSaveAll"), QStringLiteral("actQuickPrint")});
    fill(addNamedToolBar(QStringLiteral("tbEdit"), tr("Edit")),
         {QStringLiteral("actCut"), QStringLiteral("actCopy"), QStringLiteral("actPaste"),
          QStringLiteral("|"), QStringLiteral("actUndo"), QStringLiteral("actRedo")});

    QToolBar *fontBar = addNamedToolBar(QStringLiteral("tbFont"), tr("Font"));
    m_fontBox = new QFontComboBox(fontBar);
    m_fontBox->setObjectName(QStringLiteral("fontBox"));
    // Not editable, so the family changes only by picking a font from the list.
    m_fontBox->setEditable(false);
    m_sizeBox = new QComboBox(fontBar);
    m_sizeBox->setObjectName(QStringLiteral("sizeBox"));
    for (int size : fontSizes)
        m_sizeBox->addItem(QString::number(size));
    // Editable so any size can be typed. Without a completer, typing "1" is not completed inline
    // to a stock size such as "120".
    m_sizeBox->setEditable(true);
    m_sizeBox->setCompleter(nullptr);
    fontBar->addWidget(m_fontBox);
    fontBar->addWidget(m_sizeBox);
    fill(fontBar,
         {QStringLiteral("actBold"), QStringLiteral("actItalic"), QStringLiteral("actUnderline"),
          QStringLiteral("actLeft"), QStringLiteral("actCenter"), QStringLiteral("actRight"),
          QStringLiteral("actVertical")});

    // The alignment bar and the bars after it start a new row.
    addToolBarBreak();
    fill(addNamedToolBar(QStringLiteral("tbAlignment"), tr("Alignment")),
         {QStringLiteral("actAlignObjsLeft"), QStringLiteral("actAlignObjsCenter"),
          QStringLiteral("actAlignObjsRight"), QStringLiteral("|"),
          QStringLiteral("actAlignObjsTop"), QStringLiteral("actAlignObjsMiddle"),
          QStringLiteral("actAlignObjsBottom"), QStringLiteral("|"),
          QStringLiteral("actCenterObjsHorz"), QStringLiteral("actCenterObjsVert")});
    fill(addNamedToolBar(QStringLiteral("tbOrder"), tr("Ordering")),
         {QStringLiteral("actBringForward"), QStringLiteral("actSendBackward"),
          QStringLiteral("actSendToBack"), QStringLiteral("actBringToFront")});
    fill(addNamedToolBar(QStringLiteral("tbGroup"), tr("Grouping")),
         {QStringLiteral("actGroup"), QStringLiteral("actUngroup")});
    fill(addNamedToolBar(QStringLiteral("tbEffects"), tr("Effects")),
         {QStringLiteral("actInvert"), QStringLiteral("actMirrorX"), QStringLiteral("actMirrorY"),
          QStringLiteral("actShadow")});
}

void MainWindow::createDocks()
{
    auto addDock = [this](const char *objectName, const QString &title, Qt::DockWidgetArea area,
                          QWidget *contents) {
        auto dock = new QDockWidget(title, this);
        dock->setObjectName(QLatin1String(objectName));
        dock->setWidget(contents);
        addDockWidget(area, dock);
    };
    m_strokeFillWidget = new StrokeFillWidget;
    m_strokeFillWidget->setObjectName(QStringLiteral("dockWidgetContents"));
    // The panel starts with its controls disabled, showing the panel's default path state.
    // contextMenuSlot enables them for a selected path item.
    m_strokeFillWidget->setConfigEnabled(false);
    m_strokeFillWidget->setPathState(
        Config::instance().defaultPathState(Config::DefaultKind::StrokeFillPanel));
    addDock("dockStrokeFill", tr("Stroke and Fill"), Qt::RightDockWidgetArea, m_strokeFillWidget);
    auto palette = new PathItemCase;
    palette->setObjectName(QStringLiteral("dockedPathItemCase"));
    addDock("dwStockTools", tr("Tools"), Qt::LeftDockWidgetArea, palette);
    m_layerWidget = new LayerWidget;
    m_layerWidget->setObjectName(QStringLiteral("lwLayers"));
    addDock("dwLayers", tr("Layers"), Qt::RightDockWidgetArea, m_layerWidget);
}

void MainWindow::createStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_zoomLabel = new QLabel(this);
    m_zoomLabel->setObjectName(QStringLiteral("zoomLabel"));
    m_lockIcon = new StatusIcon(QStringLiteral(":/resources/resources/Locked.png"), this);
    // Permanent widgets stay at the right end and are not covered by temporary messages.
    statusBar()->addPermanentWidget(m_statusLabel);
    statusBar()->addPermanentWidget(m_zoomLabel);
    statusBar()->addPermanentWidget(m_lockIcon);
}

void MainWindow::restoreWindowGeometry()
{
    QSettings settings = Config::openSettingsStore();
    settings.beginGroup(QStringLiteral("MainWindow"));
    const QByteArray geometry = settings.value(QStringLiteral("geometry")).toByteArray();
    // Missing or rejected geometry maximizes the window instead.
    if (geometry.isEmpty() || !restoreGeometry(geometry))
        setWindowState(windowState() | Qt::WindowMaximized);
    const QByteArray state = settings.value(QStringLiteral("windowState")).toByteArray();
    // Version 0 matches saveState(0). A missing or rejected state falls back to fitDocksToScreen.
    if (state.isEmpty() || !restoreState(state, 0))
        fitDocksToScreen();
}

void MainWindow::fitDocksToScreen()
{
    // The poster view gets most of the space: the docks on the two sides share at most a third
    // of the screen's width, even on a small screen.
    const QScreen *windowScreen = screen();
    // 1280 is used when the window has no screen yet.
    const int screenWidth = windowScreen ? windowScreen->availableGeometry().width() : 1280;
    // Each dock gets a sixth of the width: 1920 pixels give 320 per dock.
    const int sideWidth = screenWidth / 6;
    QList<QDockWidget *> docks;
    QList<int> widths;
    for (const char *name : {"dwStockTools", "dockStrokeFill", "dwLayers"}) {
        if (auto dock = findChild<QDockWidget *>(QLatin1String(name))) {
            // The content's minimum width is cleared so that resizeDocks can make the dock
            // narrower than that.
            dock->widget()->setMinimumWidth(0);
            docks.append(dock);
            widths.append(sideWidth);
        }
    }
    resizeDocks(docks, widths, Qt::Horizontal);
}

void MainWindow::saveWindowGeometry() const
{
    QSettings settings = Config::openSettingsStore();
    // Nothing is written when the settings store is read-only.
    if (!settings.isWritable())
        return;
    settings.beginGroup(QStringLiteral("MainWindow"));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("windowState"), saveState(0));
}

// Unknown names are ignored, and names in unavailableActions stay disabled whatever is asked.
void MainWindow::setActionEnabled(const QString &objectName, bool enabled)
{
    if (QAction *target = action(objectName))
        target->setEnabled(enabled && !unavailableActions.contains(objectName));
}

void MainWindow::setActionChecked(const QString &objectName, bool checked)
{
    if (QAction *target = action(objectName))
        target->setChecked(checked);
}

void MainWindow::openPosterFile(const QString &path)
{
    if (Tab *tab = m_designTabs->openPoster(path))
        connectTab(tab);
    // The window is activated and raised even when nothing was opened.
    activateWindow();
    raise();
}

void MainWindow::connectTab(Tab *tab)
{
    // The tab first takes the current settings. UniqueConnection keeps a second call for the same
    // tab from doubling the slots.
    tab->applySettings();
    connect(tab, &Tab::statusSignal, this, &MainWindow::statusSlot, Qt::UniqueConnection);
    connect(tab, &Tab::undoEnableSignal, this, &MainWindow::undoEnableSlot, Qt::UniqueConnection);
    connect(tab, &Tab::redoEnableSignal, this, &MainWindow::redoEnableSlot, Qt::UniqueConnection);
    connect(tab, &Tab::updateActionsSignal, this, &MainWindow::updateActionsSlot,
            Qt::UniqueConnection);
    connect(tab, &Tab::addTabSignal, this, &MainWindow::addTabSlot, Qt::UniqueConnection);
    updateActionsSlot();
}

void MainWindow::updateActionsSlot()
{
    // The previous flag is saved and restored rather than set to true, so a refresh nested in
    // another one leaves the outer state intact.
    const bool wasLive = m_actionsLive;
    m_actionsLive = false;

    // A tab widget that has tabs but no current one gets its first tab made current.
    if (m_designTabs->count() > 0 && m_designTabs->currentIndex() < 0)
        m_designTabs->setCurrentIndex(0);
    Tab *tab = m_designTabs->currentTab();
    const bool hasTab = tab != nullptr;
    // These commands need only some open tab.
    for (const char *name :
         {"actSave", "actSaveAs", "actSaveAll", "actExport", "actClose", "actCloseAll", "actPrint",
          "actQuickPrint", "actPrinterSetup", "actZoomIn", "actZoomOut", "actZoomWindow"}) {
        setActionEnabled(QLatin1String(name), hasTab);
    }
    refreshTabActions(tab);

    m_actionsLive = wasLive;
}

void MainWindow::refreshTabActions(Tab *tab)
{
    // With no tab, scene and primary are null, so every selection-based command below is disabled.
    Scene *scene = tab ? tab->scene() : nullptr;
    const QList<CanvasItem *> selected
        = scene ? scene->selectedCanvasItems() : QList<CanvasItem *>();
    CanvasItem *primary = scene ? scene->primaryItem() : nullptr;

    setActionEnabled(QStringLiteral("actExportToVFF"), tab && tab->canExportToVff());
    for (const char *name : {"actAlignObjsLeft", "actAlignObjsCenter", "actAlignObjsRight",
                             "actAlignObjsTop", "actAlignObjsMiddle", "actAlignObjsBottom"}) {
        // Aligning needs at least two selected items.
        setActionEnabled(QLatin1String(name), selected.size() > 1);
    }
    setActionEnabled(QStringLiteral("actUndo"), scene && scene->history()->undoCount() > 0);
    setActionEnabled(QStringLiteral("actRedo"), scene && scene->history()->redoCount() > 0);
    for (const char *name : {"actCut", "actCopy", "actDelete", "actDimensions", "actLock"})
        setActionEnabled(QLatin1String(name), primary != nullptr);
    setActionChecked(QStringLiteral("actLock"), primary && primary->isLocked());
    // Select All needs either a primary item or something on the current layer that can be
    // selected.
    setActionEnabled(QStringLiteral("actSelectAll"),
                     primary || (scene && hasSelectableItemsOnCurrentLayer(scene)));
    setActionEnabled(QStringLiteral("actPaste"), !m_clipboard->isEmpty());
    // Only one of the two is ever enabled, so their shared key is never ambiguous.
    const bool canGroup = GroupCommands::canGroup(scene);
    setActionEnabled(QStringLiteral("actGroup"), canGroup);
    setActionEnabled(QStringLiteral("actUngroup"), !canGroup && GroupCommands::canUngroup(scene));

    // A primary item alone decides. Without one, the bar is enabled if any selected item has
    // stroke and fill.
    const bool strokeFill
        = primary ? primary->hasStrokeFill()
                  : std::any_of(selected.cbegin(), selected.cend(),
                                [](CanvasItem *item) { return item->hasStrokeFill(); });
    findChild<QToolBar *>(QStringLiteral("tbEffects"))->setEnabled(strokeFill);
    const auto primaryPath = dynamic_cast<const PathItem *>(primary);
    // A primary item that is not a path item leaves every effect unchecked.
    const quint16 effects = primaryPath ? primaryPath->effects() : 0;
    setActionChecked(QStringLiteral("actInvert"), effects & PathItem::Invert);
    setActionChecked(QStringLiteral("actMirrorX"), effects & PathItem::MirrorHorizontally);
    setActionChecked(QStringLiteral("actMirrorY"), effects & PathItem::MirrorVertically);
    setActionChecked(QStringLiteral("actShadow"), effects & PathItem::Shadow);

    const bool hasFont = primary && primary->hasFont();
    // Without a primary item that has a font, the bar shows the configured default font, disabled.
    refreshFontActions(hasFont ? primary->font() : Config::instance().defaultFont(), hasFont);
    TextState textState;
    const auto primaryText = dynamic_cast<const TextItem *>(primary);
    // textState is filled only for a text item. Every check below also tests primaryText, so the
    // default values never show.
    if (primaryText)
        primaryText->getTextState(textState);
    setActionChecked(QStringLiteral("actLeft"),
                     primaryText && textState.alignment == TextState::LeftAligned);
    setActionChecked(QStringLiteral("actCenter"),
                     primaryText && textState.alignment == TextState::Centred);
    setActionChecked(QStringLiteral("actRight"),
                     primaryText && textState.alignment == TextState::RightAligned);
    setActionChecked(QStringLiteral("actVertical"), primaryText && textState.vertical);

    m_lockIcon->showFor(primary && primary->isLocked());
}

void MainWindow::refreshFontActions(const QFont &font, bool enabled)
{
    findChild<QToolBar *>(QStringLiteral("tbFont"))->setEnabled(enabled);
    // Showing a font is no command: with the signals open, a family the box lacks would be
    // replaced by the box's pick and written back to the item.
    const QSignalBlocker fontBlocker(m_fontBox);
    m_fontBox->setCurrentFont(font);
    showFontSize(font.pointSizeF());
    // Any weight above Normal, DemiBold included, shows Bold as checked. Italic is checked for
    // italic and oblique styles.
    setActionChecked(QStringLiteral("actBold"), font.weight() > QFont::Normal);
    setActionChecked(QStringLiteral("actItalic"), font.style() != QFont::StyleNormal);
    setActionChecked(QStringLiteral("actUnderline"), font.underline());
}

void MainWindow::showFontSize(qreal size)
{
    const QSignalBlocker sizeBlocker(m_sizeBox);
    // Sizes up to 8 select the first entry. Larger sizes are rounded to whole points: 72.4 selects
    // "72", while 36.4 has no entry and shows "36" as edit text without adding it.
    if (size <= 8.0) {
        m_sizeBox->setCurrentIndex(0);
    } else {
        const QString sizeText = QString::number(size, 'f', 0);
        const int index = m_sizeBox->findText(sizeText, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            m_sizeBox->setCurrentIndex(index);
        else
            m_sizeBox->setEditText(sizeText);
    }
}

Scene *MainWindow::currentScene() const
{
    // Null when no tab is open.
    Tab *tab = m_designTabs->currentTab();
    return tab ? tab->scene() : nullptr;
}

void MainWindow::on_actBold_triggered(bool bOn)
{
    // The action's new check state is what gets applied.
    if (Scene *scene = currentScene())
        TextCommands::setBold(scene, bOn);
    updateActionsSlot();
}

void MainWindow::on_actItalic_triggered(bool bOn)
{
    if (Scene *scene = currentScene())
        TextCommands::setItalic(scene, bOn);
    updateActionsSlot();
}

void MainWindow::on_actUnderline_triggered(bool bOn)
{
    if (Scene *scene = currentScene())
        TextCommands::setUnderline(scene, bOn);
    updateActionsSlot();
}

void MainWindow::fontFamilyChangedSlot(const QFont &font)
{
    if (Scene *scene = currentScene())
        TextCommands::setFamily(scene, font.family());
    updateActionsSlot();
}

void MainWindow::fontSizeChangedSlot(const QString &text)
{
    bool isNumber = false;
    // The locale is tried first ("12,5" in a German locale), then the C format ("12.5").
    double size = QLocale().toDouble(text.trimmed(), &isNumber);
    if (!isNumber)
        size = text.trimmed().toDouble(&isNumber);
    // Sizes beyond the largest entry overflow the glyph outliner and are no poster size.
    const double largest = fontSizes[fontSizeCount - 1];
    if (!isNumber || !std::isfinite(size) || size > largest) {
        QApplication::beep();
        trimSizeBox();
        // The box shows the size of the selection again rather than what was typed.
        updateActionsSlot();
        return;
    }
    // Smaller sizes are raised to 8: typing "5" applies 8 and shows the first entry.
    if (size < 8.0) {
        const QSignalBlocker sizeBlocker(m_sizeBox);
        m_sizeBox->setCurrentIndex(0);
        size = 8.0;
    }
    Scene *scene = currentScene();
    // The command tells whether any item changed, and only then is the window refreshed.
    const bool changed = scene && TextCommands::setPointSize(scene, size);
    trimSizeBox();
    showFontSize(size);
    if (changed)
        updateActionsSlot();
}

void MainWindow::trimSizeBox()
{
    // An editable box keeps what the user typed as a new entry; only the stock sizes stay.
    const QSignalBlocker sizeBlocker(m_sizeBox);
    // Removes from the first position past the stock entries until only those remain.
    while (m_sizeBox->count() > fontSizeCount)
        m_sizeBox->removeItem(fontSizeCount);
}

void MainWindow::setTextAlignment(int code, bool on)
{
    // Only switching a button on applies an alignment.
    if (!on)
        return;
    const char *names[] = {"actRight", "actCenter", "actLeft"};
    // Unchecks the other two buttons, with actRight, actCenter and actLeft standing at codes 1, 2
    // and 3.
    for (int i = 0; i < 3; ++i) {
        if (i + 1 != code)
            setActionChecked(QLatin1String(names[i]), false);
    }
    if (Scene *scene = currentScene())
        TextCommands::setAlignment(scene, code);
    updateActionsSlot();
}

void MainWindow::on_actLeft_triggered(bool bOn)
{
    setTextAlignment(TextState::LeftAligned, bOn);
}

void MainWindow::on_actCenter_triggered(bool bOn)
{
    setTextAlignment(TextState::Centred, bOn);
}

void MainWindow::on_actRight_triggered(bool bOn)
{
    setTextAlignment(TextState::RightAligned, bOn);
}

void MainWindow::on_actVertical_toggled(bool bOn)
{
    // This slot listens to toggled, which also fires when the refresh sets the check, so changes
    // made while m_actionsLive is false are ignored.
    if (!m_actionsLive)
        return;
    if (Scene *scene = currentScene())
        TextCommands::setVertical(scene, bOn);
    updateActionsSlot();
}

void MainWindow::on_actNew_triggered()
{
    DlgNewPoster dialog(this);
    // The dialog's result chooses between a new poster and opening a file; any other result does
    // nothing.
    switch (Dialogs::execDialog(&dialog)) {
    case DlgNewPoster::NewPoster:
        if (Tab *tab = m_designTabs->newPoster(dialog.designSize(), dialog.orientation(),
                                               dialog.margins(), dialog.paperWidth())) {
            connectTab(tab);
            // The banner flag is set after the tab has been connected.
            tab->setBanner(dialog.isBanner());
        }
        break;
    case DlgNewPoster::OpenPoster:
        if (Tab *tab = m_designTabs->openPoster(dialog.filename()))
            connectTab(tab);
        break;
    default:
        break;
    }
    updateActionsSlot();
}

void MainWindow::on_actOpen_triggered()
{
    if (Tab *tab = m_designTabs->openPoster(QString()))
        connectTab(tab);
    updateActionsSlot();
}

void MainWindow::on_actSave_triggered()
{
    m_designTabs->save();
    updateActionsSlot();
}

void MainWindow::on_actSaveAs_triggered()
{
    m_designTabs->saveAs();
    updateActionsSlot();
}

void MainWindow::on_actExport_triggered()
{
    Tab *tab = m_designTabs->currentTab();
    if (!tab)
        return;
    Config &config = Config::instance();
    // completeBaseName keeps inner dots: "a.b.tzf" suggests "a.b.pdf" in the remembered export
    // folder.
    const QString name = tab->fileName().isEmpty() ? tr("Untitled")
                                                   : QFileInfo(tab->fileName()).completeBaseName();
    ExportDialog dialog(
        QDir(config.directoryFor(QStringLiteral("export"))).filePath(name + QStringLiteral(".pdf")),
        this);
    if (Dialogs::execDialog(&dialog) != QDialog::Accepted)
        return;
    const QString path = QFileInfo(dialog.path()).absoluteFilePath();
    // An existing file is replaced only on Yes.
    if (QFileInfo::exists(path)
        && Dialogs::question(this, tr("Confirm Save As"),
                             tr("%1 already exists. Do you want to replace it?").arg(path))
               != QMessageBox::Yes) {
        return;
    }
    // Remembering a folder creates it, so only a folder that took an export is remembered.
    if (exportPoster(tab, path, dialog.format(), dialog.dotsPerInch()))
        config.setDirectoryFor(QStringLiteral("export"), QFileInfo(path).absolutePath());
}

bool MainWindow::exportPoster(Tab *tab, const QString &path, PosterExporter::Format format,
                              int dotsPerInch)
{
    // The progress dialog is modal for the whole program: nothing can edit or close the poster
    // while it is painted, and Cancel stays reachable.
    QProgressDialog progress(tr("Exporting %1...").arg(QFileInfo(path).fileName()), tr("Cancel"), 0,
                             1, this);
    progress.setWindowTitle(tr("Export"));
    progress.setWindowModality(Qt::ApplicationModal);
    // The dialog appears only if the export lasts longer than 500 ms.
    progress.setMinimumDuration(500);
    // Neither reset nor close on reaching the maximum, so the dialog stays until closed here and
    // wasCanceled stays readable.
    progress.setAutoReset(false);
    progress.setAutoClose(false);

    PosterExporter exporter(tab->scene());
    exporter.setDotsPerInch(dotsPerInch);
    // The exporter reports progress with totals it works out itself. Returning false once Cancel
    // is pressed makes the export a cancelled one, which shows no error below.
    exporter.setProgressHandler([&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        return !progress.wasCanceled();
    });
    const bool exported = exporter.exportTo(path, format);
    progress.close();
    if (exported) {
        // The message stays in the status bar for five seconds.
        statusBar()->showMessage(tr("Exported to %1").arg(path), 5000);
    } else if (!exporter.wasCancelled()) {
        Dialogs::critical(this, tr("Export"), exporter.errorString());
    }
    return exported;
}

void MainWindow::on_actSaveAll_triggered()
{
    m_designTabs->saveAll();
    updateActionsSlot();
}

void MainWindow::on_actClose_triggered()
{
    m_designTabs->close();
    updateActionsSlot();
}

void MainWindow::on_actCloseAll_triggered()
{
    m_designTabs->closeAll();
    updateActionsSlot();
}

void MainWindow::on_actExit_triggered()
{
    // Goes through closeEvent, which may refuse.
    close();
}

void MainWindow::on_actUndo_triggered()
{
    if (Tab *tab = m_designTabs->currentTab())
        tab->scene()->history()->undo();
    updateActionsSlot();
}

void MainWindow::on_actRedo_triggered()
{
    if (Tab *tab = m_designTabs->currentTab())
        tab->scene()->history()->redo();
    updateActionsSlot();
}

void MainWindow::on_actCut_triggered()
{
    if (Tab *tab = m_designTabs->currentTab())
        ClipboardCommands::cutSelection(tab->scene(), *m_clipboard);
    updateActionsSlot();
}

void MainWindow::on_actCopy_triggered()
{
    if (Tab *tab = m_designTabs->currentTab())
        ClipboardCommands::copySelection(tab->scene(), *m_clipboard);
    updateActionsSlot();
}

void MainWindow::on_actPaste_triggered()
{
    if (Tab *tab = m_designTabs->currentTab())
        ClipboardCommands::paste(tab->scene(), *m_clipboard);
    updateActionsSlot();
}

void MainWindow::on_actGroup_triggered()
{
    Tab *tab = m_designTabs->currentTab();
    // A true result makes the window tell the user that locked items cannot join groups.
    if (tab && GroupCommands::groupSelection(tab->scene()))
        Dialogs::information(this, tr("Create group"),
                             tr("Locked items cannot be added to groups."));
    updateActionsSlot();
}

void MainWindow::on_actUngroup_triggered()
{
    if (Tab *tab = m_designTabs->currentTab())
        GroupCommands::ungroupPrimary(tab->scene());
    updateActionsSlot();
}

void MainWindow::on_actSnapToGrid_triggered()
{
    // Triggered has already changed the check, so the action's state is the new setting.
    Config::instance().setSnapToGrid(action(QStringLiteral("actSnapToGrid"))->isChecked());
    updateActionsSlot();
}

void MainWindow::on_actShowGrid_triggered()
{
    Config::instance().setShowGrid(action(QStringLiteral("actShowGrid"))->isChecked());
    updateActionsSlot();
}

void MainWindow::on_actZoomIn_triggered()
{
    if (Tab *tab = m_designTabs->currentTab())
        tab->zoomIn();
    updateActionsSlot();
}

void MainWindow::on_actZoomOut_triggered()
{
    if (Tab *tab = m_designTabs->currentTab())
        tab->zoomOut();
    updateActionsSlot();
}

void MainWindow::on_actZoomWindow_triggered()
{
    if (Tab *tab = m_designTabs->currentTab())
        tab->zoomToWindow();
    updateActionsSlot();
}

void MainWindow::showHelp(const QString &command)
{
    // The command is sent only when the help viewer could be started.
    if (m_helpLauncher->launch(this))
        m_helpLauncher->sendCommand(command);
    updateActionsSlot();
}

void MainWindow::on_actContents_triggered()
{
    showHelp(QStringLiteral("show contents"));
}

void MainWindow::on_actIndex_triggered()
{
    showHelp(QStringLiteral("show index"));
}

void MainWindow::on_actSearch_triggered()
{
    showHelp(QStringLiteral("show search"));
}

Printer *MainWindow::ensurePrinter(Tab *tab)
{
    return PrintCommands::ensurePrinter(m_printer, this, tab);
}

void MainWindow::on_actPrint_triggered()
{
    PrintProgressDialog progress(this, tr("Printing..."));
    // The only difference from Quick Print is the true passed to PrintCommands::print.
    PrintCommands::print(m_printer, this, m_designTabs->currentTab(), true, &progress);
    updateActionsSlot();
}

void MainWindow::on_actQuickPrint_triggered()
{
    PrintProgressDialog progress(this, tr("Printing..."));
    PrintCommands::print(m_printer, this, m_designTabs->currentTab(), false, &progress);
    updateActionsSlot();
}

void MainWindow::on_actPrinterSetup_triggered()
{
    PrintCommands::printerSetup(m_printer, this, m_designTabs->currentTab());
    updateActionsSlot();
}

void MainWindow::on_actExportToVFF_triggered()
{
    PrintProgressDialog progress(this, tr("Exporting..."));
    PrintCommands::exportToVff(m_printer, this, m_designTabs->currentTab(), &progress);
    updateActionsSlot();
}

void MainWindow::on_actAbout_triggered()
{
    AboutDialog dialog(this);
    Dialogs::execDialog(&dialog);
    updateActionsSlot();
}

void MainWindow::on_actEditResources_triggered()
{
    // Created once without a parent and kept, so later calls show the same browser again. Items it
    // creates go through insertItem.
    if (!m_resourcesBrowser) {
        m_resourcesBrowser = std::make_unique<ResourcesBrowserDialog>();
        connect(m_resourcesBrowser.get(), &ResourcesBrowserDialog::itemCreated, this,
                &MainWindow::itemCreatedSlot);
    }
    m_resourcesBrowser->show();
    m_resourcesBrowser->raise();
    m_resourcesBrowser->activateWindow();
}

void MainWindow::on_actOptions_triggered()
{
    Config &config = Config::instance();
    OptionsDialog dialog(this);
    Dialogs::execDialog(&dialog);
    // The dialog may have changed the rulers and the grid without the commands hearing of it.
    showRulersChangedSlot(config.isShowRulers());
    setActionChecked(QStringLiteral("actSnapToGrid"), config.isSnapToGrid());
    setActionChecked(QStringLiteral("actShowGrid"), config.isShowGrid());
    updateActionsSlot();
}

void MainWindow::setEffect(quint16 bit, bool on)
{
    // Ignores check changes made by the refresh. Shadow has its own command, while the other bits
    // share setEffectBit.
    if (!m_actionsLive)
        return;
    if (Tab *tab = m_designTabs->currentTab()) {
        if (bit == PathItem::Shadow)
            PathCommands::setShadow(tab->scene(), on);
        else
            PathCommands::setEffectBit(tab->scene(), bit, on);
    }
    updateActionsSlot();
}

void MainWindow::on_actInvert_triggered(bool bOn)
{
    setEffect(PathItem::Invert, bOn);
}

void MainWindow::on_actMirrorX_triggered(bool bOn)
{
    setEffect(PathItem::MirrorHorizontally, bOn);
}

void MainWindow::on_actMirrorY_triggered(bool bOn)
{
    setEffect(PathItem::MirrorVertically, bOn);
}

void MainWindow::on_actShadow_triggered(bool bOn)
{
    setEffect(PathItem::Shadow, bOn);
}

void MainWindow::pathApplySlot(const PathState *pState, uint uFields)
{
    // A null state is ignored.
    if (Tab *tab = m_designTabs->currentTab(); tab && pState)
        PathCommands::applyPathState(tab->scene(), *pState, uFields);
    updateActionsSlot();
}

void MainWindow::contextMenuSlot(QGraphicsItem *pItem, QPoint screenPos)
{
    CanvasItem *canvasItem = CanvasItem::asCanvasItem(pItem);
    // A null screen position shows no menu but still updates the panel.
    if (canvasItem && !screenPos.isNull())
        showItemMenu(canvasItem, screenPos);
    // The panel shows the stroke and fill of the selected item pressed on, or the defaults.
    PathState state = Config::instance().defaultPathState(Config::DefaultKind::StrokeFillPanel);
    const auto pathItem = dynamic_cast<const PathItem *>(canvasItem);
    // The panel's controls are enabled only while it shows a selected path item that has stroke
    // and fill.
    const bool showsItem = pathItem && pItem->isSelected() && pathItem->hasStrokeFill();
    if (showsItem)
        pathItem->getPathState(state);
    m_strokeFillWidget->setPathState(state);
    m_strokeFillWidget->setConfigEnabled(showsItem);
}

void MainWindow::showItemMenu(CanvasItem *item, const QPoint &screenPos)
{
    QAction *dimensions = action(QStringLiteral("actDimensions"));
    QAction *lock = action(QStringLiteral("actLock"));
    // Dimensions and Lock are enabled for the item pressed on, whatever is selected. m_contextItem
    // makes their handlers act on that item. The actions' slots run before execMenu returns, so
    // only afterwards are the item cleared and the earlier states restored.
    const bool dimensionsEnabled = dimensions->isEnabled();
    const bool lockEnabled = lock->isEnabled();
    const bool lockChecked = lock->isChecked();
    dimensions->setEnabled(true);
    lock->setEnabled(true);
    lock->setChecked(item->isLocked());
    m_contextItem = item;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("itemMenu"));
    menu.addAction(dimensions);
    menu.addAction(lock);
    Dialogs::execMenu(&menu, screenPos, dimensions);
    m_contextItem = nullptr;
    dimensions->setEnabled(dimensionsEnabled);
    lock->setEnabled(lockEnabled);
    lock->setChecked(lockChecked);
    updateActionsSlot();
}

void MainWindow::on_actSelectAll_triggered()
{
    if (Scene *scene = currentScene())
        scene->selectAll();
    updateActionsSlot();
}

void MainWindow::on_actDelete_triggered()
{
    if (Scene *scene = currentScene())
        scene->deleteSelection();
    updateActionsSlot();
}

void MainWindow::on_actLock_triggered(bool bChecked)
{
    CanvasItem *first = m_contextItem;
    // From the context menu only that item changes. Otherwise the primary item is locked first and
    // then every other selected item, all between beginOperationBatch and endOperationBatch.
    if (m_contextItem) {
        m_contextItem->applyLock(&bChecked, 1);
    } else if (Scene *scene = currentScene(); scene && scene->primaryItem()) {
        first = scene->primaryItem();
        scene->beginOperationBatch();
        first->applyLock(&bChecked, 1);
        const QList<CanvasItem *> selected = scene->selectedCanvasItems();
        for (CanvasItem *item : selected) {
            if (item != first)
                item->applyLock(&bChecked, 1);
        }
        scene->endOperationBatch();
    }
    // The lock icon shows the state of the first item changed.
    if (first)
        m_lockIcon->showFor(first->isLocked());
    updateActionsSlot();
}

void MainWindow::on_actDimensions_triggered()
{
    Scene *scene = currentScene();
    CanvasItem *item = m_contextItem ? m_contextItem : (scene ? scene->primaryItem() : nullptr);
    if (!item)
        return;
    // A locked item opens the dialog read-only. A group's size is editable only while group rotate
    // is on.
    const bool editable = !item->isLocked();
    const bool sizeEditable
        = item->graphicsItem()->type() != GroupItemType || Config::instance().isGroupRotate();
    DimensionsDialog dialog(this);
    dialog.setItemGeometry(item->geometry(), Config::instance().units(), editable, sizeEditable);
    // A cancelled dialog or an empty change mask changes nothing.
    if (Dialogs::execDialog(&dialog) != QDialog::Accepted || dialog.changeMask() == 0)
        return;
    const ItemGeometry geometry = dialog.itemGeometry();
    const uint mask = dialog.changeMask();
    Scene *itemScene = item->canvasScene();
    if (!itemScene)
        return;
    SnapSuspension suspension(itemScene);
    itemScene->beginOperationBatch();
    item->applyGeometry(geometry, mask);
    // When used from the menu, only the item pressed on changes. Otherwise every other selected
    // item gets the same changes, except the item's own descendants, which already follow it.
    if (item != m_contextItem) {
        const QList<CanvasItem *> selected = itemScene->selectedCanvasItems();
        for (CanvasItem *other : selected) {
            if (other != item && !item->graphicsItem()->isAncestorOf(other->graphicsItem()))
                other->applyGeometry(geometry, mask);
        }
    }
    itemScene->endOperationBatch();
    updateActionsSlot();
}

void MainWindow::insertItem(QGraphicsItem *item)
{
    // The window takes ownership: the item is deleted when it is not a canvas item, no poster is
    // open, or the layer refuses it.
    CanvasItem *canvasItem = CanvasItem::asCanvasItem(item);
    Scene *scene = currentScene();
    if (!canvasItem || !scene) {
        delete item;
        return;
    }
    scene->clearSelection();
    if (!scene->addCanvasItemToCurrentLayer(canvasItem)) {
        delete item;
        return;
    }
    // The insertion is recorded as an operation in the scene before the item is fitted and placed.
    scene->pushOperation(new OpInsert(canvasItem));
    scene->fitNewItem(canvasItem);
    {
        SnapSuspension suspension(scene);
        // Pictures go to the poster's top-left corner; every other item is centred with flags 1 |
        // 2 | 4.
        if (item->type() == PixmapItemType)
            canvasItem->setPosition(QPointF(0.0, 0.0));
        else
            canvasItem->centerOnPoster(1 | 2 | 4);
    }
    // The new item is selected, and the focus moves to the view and then to the item.
    item->setSelected(true);
    updateActionsSlot();
    if (Tab *tab = m_designTabs->currentTab())
        tab->view()->setFocus();
    item->setFocus();
}

void MainWindow::itemCreatedSlot(QGraphicsItem *item)
{
    insertItem(item);
}

void MainWindow::on_dockedPathItemCase_itemCreated(QGraphicsItem *item)
{
    insertItem(item);
}

void MainWindow::alignObjects(Qt::Alignment flags)
{
    if (Tab *tab = m_designTabs->currentTab())
        tab->scene()->alignObjects(flags);
    updateActionsSlot();
}

void MainWindow::centerObjects(int flags)
{
    if (Tab *tab = m_designTabs->currentTab())
        tab->scene()->centerObjects(flags);
    updateActionsSlot();
}

void MainWindow::on_actAlignObjsLeft_triggered()
{
    alignObjects(Qt::AlignLeft);
}

void MainWindow::on_actAlignObjsCenter_triggered()
{
    alignObjects(Qt::AlignHCenter);
}

void MainWindow::on_actAlignObjsRight_triggered()
{
    alignObjects(Qt::AlignRight);
}

void MainWindow::on_actAlignObjsTop_triggered()
{
    alignObjects(Qt::AlignTop);
}

void MainWindow::on_actAlignObjsMiddle_triggered()
{
    alignObjects(Qt::AlignVCenter);
}

void MainWindow::on_actAlignObjsBottom_triggered()
{
    alignObjects(Qt::AlignBottom);
}

void MainWindow::on_actCenterObjsHorz_triggered()
{
    centerObjects(1);
}

void MainWindow::on_actCenterObjsVert_triggered()
{
    centerObjects(2);
}

void MainWindow::on_actBringForward_triggered()
{
    if (Tab *tab = m_designTabs->currentTab())
        tab->scene()->bringForward();
    updateActionsSlot();
}

void MainWindow::on_actSendBackward_triggered()
{
    if (Tab *tab = m_designTabs->currentTab())
        tab->scene()->sendBackward();
    updateActionsSlot();
}

void MainWindow::on_actBringToFront_triggered()
{
    if (Tab *tab = m_designTabs->currentTab())
        tab->scene()->bringToFront();
    updateActionsSlot();
}

void MainWindow::on_actSendToBack_triggered()
{
    if (Tab *tab = m_designTabs->currentTab())
        tab->scene()->sendToBack();
    updateActionsSlot();
}

void MainWindow::on_designTabs_currentChanged(int)
{
    Tab *tab = m_designTabs->currentTab();
    // With no tab the label briefly shows 100% and is then cleared. The layer panel follows the
    // current scene.
    on_designTabs_currentTabZoomChanged(tab ? tab->zoom() : 1.0);
    if (!tab)
        m_zoomLabel->clear();
    m_layerWidget->setScene(tab ? tab->scene() : nullptr);
    updateActionsSlot();
}

void MainWindow::on_designTabs_currentTabZoomChanged(qreal zoom)
{
    // A zoom of 1.5 shows "Zoom: 150%".
    m_zoomLabel->setText(tr("Zoom: %1%").arg(QString::number(zoom * 100.0, 'f', 0)));
}

void MainWindow::on_designTabs_currentSceneSelectionChanged()
{
    updateActionsSlot();
}

void MainWindow::addTabSlot(const QString &fileName)
{
    // Opens the file a tab asked for and connects the new tab like any opened one.
    if (Tab *tab = m_designTabs->openPoster(fileName))
        connectTab(tab);
}

void MainWindow::pasteEnableSlot(bool bEnable)
{
    setActionEnabled(QStringLiteral("actPaste"), bEnable);
}

void MainWindow::undoEnableSlot(bool bEnable)
{
    setActionEnabled(QStringLiteral("actUndo"), bEnable);
}

void MainWindow::redoEnableSlot(bool bEnable)
{
    setActionEnabled(QStringLiteral("actRedo"), bEnable);
}

void MainWindow::unitsChangedSlot(int)
{
    m_designTabs->unitsChanged();
}

void MainWindow::showRulersChangedSlot(bool bShow)
{
    m_designTabs->showRulers(bShow);
}

void MainWindow::colorsChangedSlot()
{
    m_designTabs->applySettingsAll();
}

void MainWindow::statusSlot(QGraphicsItem *pItem)
{
    if (const CanvasItem *item = CanvasItem::asCanvasItem(pItem))
        m_statusLabel->setText(item->geometryText());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // If any tab refuses to close, the window stays open and nothing is saved. The resources
    // browser, which has no parent, is closed explicitly.
    if (!m_designTabs->closeAll()) {
        event->ignore();
        return;
    }
    if (m_resourcesBrowser)
        m_resourcesBrowser->close();
    // Geometry and settings are saved, and the autosaver released, only after every tab has
    // closed.
    saveWindowGeometry();
    Config::instance().save();
    m_autoSaver->release();
    event->accept();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // The check's own questions activate the window again when they close; the tab widget
    // neither starts a second check meanwhile nor asks twice about one change.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_designTabs->checkTabs();
}

static QString extensionOf(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place is no extension, so ".hidden" gives none. "Poster.TZF" gives "tzf".
    return dot > 0 ? name.mid(dot + 1).toLower() : QString();
}

// The picture formats the image reader knows, SVG among them.
static bool isPictureExtension(const QString &extension)
{
    // The lowercase extension is looked up among the reader's format names.
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    return formats.contains(extension.toLatin1());
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    const QString fileName = DroppedFiles::firstLocalFile(event->mimeData());
    const QString extension = extensionOf(fileName);
    // Posters are always accepted. Pictures are accepted only while a poster is open to take them.
    if (extension == QLatin1String("tzf")
        || (!extension.isEmpty() && m_designTabs->currentTab() && isPictureExtension(extension))) {
        event->acceptProposedAction();
        return;
    }
    QMainWindow::dragEnterEvent(event);
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QString fileName = DroppedFiles::firstLocalFile(event->mimeData());
    const QString extension = extensionOf(fileName);
    // Only the first local file of the drop counts; a poster opens in its own tab.
    if (extension == QLatin1String("tzf")) {
        if (Tab *tab = m_designTabs->openPoster(fileName))
            connectTab(tab);
        event->acceptProposedAction();
        return;
    }
    // A picture dropped beside the poster view goes to the poster's top-left corner.
    if (Tab *tab = m_designTabs->currentTab(); tab && isPictureExtension(extension)) {
        event->acceptProposedAction();
        tab->addImage(fileName, QPointF(0, 0));
        updateActionsSlot();
        return;
    }
    QMainWindow::dropEvent(event);
}
