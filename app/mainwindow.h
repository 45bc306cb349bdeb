#pragma once

#include "export/posterexporter.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class AboutDialog;
class AutoSaver;
class CanvasItem;
class DisplayViewTabWidget;
class HelpLauncher;
class LayerWidget;
class Scene;
class ResourcesBrowserDialog;
class PasteList;
class Printer;
class StrokeFillWidget;
class TextEdit;
struct PathState;
class QComboBox;
class QFontComboBox;
class QGraphicsItem;
class QLabel;
class QToolBar;
class StatusIcon;
class Tab;

// The program's only main window: the tabs of open posters, the menus and toolbars through
// which every command is given, the dock panels and the status bar. After every command the
// enabled and checked states of all commands are refreshed from the current poster.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    PasteList *clipboard() const { return m_clipboard.get(); }

    // Opens a poster file in a tab, then activates and raises the window whether or not the
    // file could be opened.
    void openPosterFile(const QString &path);
    void connectTab(Tab *tab);

    QAction *action(const QString &objectName) const { return m_actions.value(objectName); }
    DisplayViewTabWidget *designTabs() const { return m_designTabs; }
    HelpLauncher *helpLauncher() const { return m_helpLauncher.get(); }
    // The window's printer, made from the default printer on first need, with its orientation
    // set for the poster of `tab`; null when there is no printer.
    Printer *ensurePrinter(Tab *tab);
    Printer *printer() const { return m_printer.get(); }
    // Offers back the posters a crashed program left; returns how many tabs it opened.
    int offerRecovery();
    AutoSaver *autoSaver() const { return m_autoSaver.get(); }
    // Exports the tab's poster with a cancellable progress dialog; says why when it fails.
    bool exportPoster(Tab *tab, const QString &path, PosterExporter::Format format,
                      int dotsPerInch);
    ResourcesBrowserDialog *resourcesBrowser() const { return m_resourcesBrowser.get(); }

public Q_SLOTS:
    void on_actNew_triggered();
    void on_actOpen_triggered();
    void on_actSave_triggered();
    void on_actSaveAs_triggered();
    void on_actSaveAll_triggered();
    void on_actExport_triggered();
    void on_actClose_triggered();
    void on_actCloseAll_triggered();
    void on_actExit_triggered();
    void on_actUndo_triggered();
    void on_actRedo_triggered();
    void on_actSelectAll_triggered();
    void on_actDelete_triggered();
    void on_actLock_triggered(bool bChecked);
    void on_actDimensions_triggered();
    void on_actSnapToGrid_triggered();
    void on_actShowGrid_triggered();
    void on_actZoomIn_triggered();
    void on_actZoomOut_triggered();
    void on_actZoomWindow_triggered();
    void on_actContents_triggered();
    void on_actIndex_triggered();
    void on_actSearch_triggered();
    void on_actAbout_triggered();
    void on_actPrint_triggered();
    void on_actQuickPrint_triggered();
    void on_actPrinterSetup_triggered();
    void on_actExportToVFF_triggered();
    void on_actEditResources_triggered();
    void on_actOptions_triggered();
    void on_actBringForward_triggered();
    void on_actSendBackward_triggered();
    void on_actBringToFront_triggered();
    void on_actSendToBack_triggered();
    void on_actAlignObjsLeft_triggered();
    void on_actAlignObjsCenter_triggered();
    void on_actAlignObjsRight_triggered();
    void on_actAlignObjsTop_triggered();
    void on_actAlignObjsMiddle_triggered();
    void on_actAlignObjsBottom_triggered();
    void on_actCenterObjsHorz_triggered();
    void on_actCenterObjsVert_triggered();
    void on_actCut_triggered();
    void on_actCopy_triggered();
    void on_actPaste_triggered();
    void on_actGroup_triggered();
    void on_actUngroup_triggered();
    void on_actInvert_triggered(bool bOn);
    void on_actMirrorX_triggered(bool bOn);
    void on_actMirrorY_triggered(bool bOn);
    void on_actShadow_triggered(bool bOn);
    void on_actBold_triggered(bool bOn);
    void on_actItalic_triggered(bool bOn);
    void on_actUnderline_triggered(bool bOn);
    void on_actLeft_triggered(bool bOn);
    void on_actCenter_triggered(bool bOn);
    void on_actRight_triggered(bool bOn);
    void on_actVertical_toggled(bool bOn);
    void fontFamilyChangedSlot(const QFont &font);
    void fontSizeChangedSlot(const QString &text);

    void on_designTabs_currentChanged(int index);
    void on_designTabs_currentTabZoomChanged(qreal zoom);
    void on_designTabs_currentSceneSelectionChanged();
    void addTabSlot(const QString &fileName);
    void pasteEnableSlot(bool bEnable);
    void undoEnableSlot(bool bEnable);
    void redoEnableSlot(bool bEnable);
    void updateActionsSlot();
    void unitsChangedSlot(int iUnits);
    void showRulersChangedSlot(bool bShow);
    void colorsChangedSlot();
    void statusSlot(QGraphicsItem *pItem);
    void pathApplySlot(const PathState *pState, uint uFields);
    void contextMenuSlot(QGraphicsItem *pItem, QPoint screenPos);
    // Puts a newly made item on the current poster: recorded, fitted, centred and selected.
    // Takes ownership of the item.
    void insertItem(QGraphicsItem *item);
    void itemCreatedSlot(QGraphicsItem *item);
    void on_dockedPathItemCase_itemCreated(QGraphicsItem *item);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createActions();
    void createMenus();
    void createToolBars();
    void createDocks();
    void createStatusBar();
    QToolBar *addNamedToolBar(const QString &objectName, const QString &title);
    void restoreWindowGeometry();
    void fitDocksToScreen();
    void saveWindowGeometry() const;
    void setActionEnabled(const QString &objectName, bool enabled);
    void setActionChecked(const QString &objectName, bool checked);
    void refreshTabActions(Tab *tab);
    void showItemMenu(CanvasItem *item, const QPoint &screenPos);
    void refreshFontActions(const QFont &font, bool enabled);
    void showFontSize(qreal size);
    void trimSizeBox();
    void setTextAlignment(int code, bool on);
    Scene *currentScene() const;
    TextEdit *textEdit();
    void showHelp(const QString &command);
    void alignObjects(Qt::Alignment flags);
    void centerObjects(int flags);
    void setEffect(quint16 bit, bool on);

    // The item whose context menu is open; Dimensions and Lock act on it while it is set.
    CanvasItem *m_contextItem = nullptr;
    bool m_actionsLive = false;
    QHash<QString, QAction *> m_actions;
    DisplayViewTabWidget *m_designTabs = nullptr;
    QLabel *m_zoomLabel = nullptr;
    StatusIcon *m_lockIcon = nullptr;
    QLabel *m_statusLabel = nullptr;
    QFontComboBox *m_fontBox = nullptr;
    QComboBox *m_sizeBox = nullptr;
    TextEdit *m_textEdit = nullptr;
    LayerWidget *m_layerWidget = nullptr;
    StrokeFillWidget *m_strokeFillWidget = nullptr;
    std::unique_ptr<HelpLauncher> m_helpLauncher;
    std::unique_ptr<Printer> m_printer;
    std::unique_ptr<AutoSaver> m_autoSaver;
    // Made on first use; a window of its own, owned here.
    std::unique_ptr<ResourcesBrowserDialog> m_resourcesBrowser;
    // The program's clipboard, shared by all tabs; its copies go before the application does.
    std::unique_ptr<PasteList> m_clipboard;
};
