#pragma once

#include "document/units.h"

#include <QMarginsF>
#include <QPoint>
#include <QTabWidget>

#include <optional>

class QGraphicsItem;
class Tab;

// The tabs of the open posters. It creates tabs for new and opened posters, saves and closes
// them with the questions a user expects, never shows one file in two tabs, and checks on
// request whether the files behind the tabs were changed or removed outside the program.
// Index -2 stands for the current tab; each bool result tells whether the action was carried
// out.
class DisplayViewTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    static constexpr int currentIndexArgument = -2;

    explicit DisplayViewTabWidget(QWidget *parent = nullptr);

    Tab *newPoster(const QSizeF &size, int orientation, const std::optional<QMarginsF> &margins,
                   millimeters paperWidth);
    // Asks for the file when `path` is empty; returns the new tab, or null when nothing opened.
    Tab *openPoster(const QString &path);
    Tab *tabAt(int index) const;
    Tab *currentTab() const;
    // The index of the tab showing the same file as `path`, or -1.
    int findTab(const QString &path) const;

    void unitsChanged();
    void showRulers(bool show);
    void applySettingsAll();

public Q_SLOTS:
    bool save(int iIndex = currentIndexArgument);
    bool saveAs(int iIndex = currentIndexArgument);
    bool saveAll();
    bool close(int iIndex = currentIndexArgument);
    bool closeAll();
    void setPaperWidth(millimeters paperWidth, int iIndex = currentIndexArgument);
    void setPaperWidthAll(millimeters paperWidth);
    void checkTabs();
    void zoomChangedSlot(qreal zoom);
    void selectionChangedSlot();
    void reloadModifiedTabs(const QString &path);

Q_SIGNALS:
    void currentTabZoomChanged(qreal dZoom);
    void currentSceneSelectionChanged();
    void contextMenuSignal(QGraphicsItem *pItem, QPoint screenPos);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int resolveIndex(int index) const;
    QString nextUntitledName();
    void addPosterTab(Tab *tab, const QString &title, const QString &toolTip, int index = -1);
    void setTabFile(int index, const QString &path);
    bool writeTab(int index);
    bool replaceWithFile(int index);
    void removeAndDelete(int index);
    void checkTab(Tab *tab);

    int m_untitledCounter = -1;
    bool m_checking = false;
};
