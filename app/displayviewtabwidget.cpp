/*
 * Manages the poster tabs, each a Tab page with its own scene and view. New posters get numbered
 * untitled names. Opening reads the file into a fresh Tab before any tab already showing that file
 * is removed, so a failed read changes nothing. Saving runs through save, saveAs and writeTab,
 * which refresh the title and tooltip and connect the tab's fileChanged signal to
 * reloadModifiedTabs, so other tabs of that path get reloaded. checkTabs, kept from running twice
 * at once by m_checking, asks about files changed or deleted on disk, and the zoom and selection
 * signals of a tab are passed on only while it is the current one.
 */
#include "app/displayviewtabwidget.h"

#include "app/filedialogs.h"
#include "app/tab.h"

#include "document/canvasitem.h"
#include "document/scene.h"
#include "platform/dialogs.h"
#include "view/displayview.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTabBar>

namespace {

// Only the last path component is kept, so "/posters/A&B.tzf" becomes "A&&B.tzf", which the tab
// bar draws as "A&B.tzf".
QString titleFor(const QString &path)
{
    // A single "&" in a tab title would mark a shortcut instead of showing.
    QString title = QFileInfo(path).fileName();
    return title.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// An empty path never matches, so untitled tabs are never found this way. When both files exist,
// canonical paths resolve links and "." or ".." parts, so two spellings of one file match.
// Otherwise canonicalFilePath would be empty for the missing file, so absolute paths are compared
// as text, relative to the current directory.
bool isSameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

} // namespace

// Pressing a tab's close button goes through close(), so unsaved changes are asked about just as
// with the Close command.
DisplayViewTabWidget::DisplayViewTabWidget(QWidget *parent)
    : QTabWidget(parent)
{
    setTabShape(QTabWidget::Triangular);
    setElideMode(Qt::ElideMiddle);
    setDocumentMode(true);
    setTabsClosable(true);
    setMovable(true);
    connect(this, &QTabWidget::tabCloseRequested, this, [this](int index) { close(index); });
}

// Only currentIndexArgument (-2) is mapped to the current index. Any other value, -1 and
// out-of-range ones included, passes through unchanged, and tabAt then gets no page and returns
// null.
int DisplayViewTabWidget::resolveIndex(int index) const
{
    return index == currentIndexArgument ? currentIndex() : index;
}

// Null when the index has no page or the page is not a Tab.
Tab *DisplayViewTabWidget::tabAt(int index) const
{
    return qobject_cast<Tab *>(widget(resolveIndex(index)));
}

// With no tabs currentIndex() is -1, which gives null.
Tab *DisplayViewTabWidget::currentTab() const
{
    return tabAt(currentIndex());
}

// Returns the first match in tab order. Because of isSameFile, an empty path and untitled tabs
// never match.
int DisplayViewTabWidget::findTab(const QString &path) const
{
    for (int index = 0; index < count(); ++index) {
        if (isSameFile(tabAt(index)->fileName(), path))
            return index;
    }
    return -1;
}

// The counter starts at -1 and only grows, so the first poster is "Untitled", the next
// "Untitled1", then "Untitled2". Names are not reused after a tab closes.
QString DisplayViewTabWidget::nextUntitledName()
{
    const int number = m_untitledCounter++;
    return number == -1 ? tr("Untitled") : tr("Untitled%1").arg(number + 1);
}

// The default index -1 appends. insertTab returns the position it actually used, and that position
// replaces index for the calls that follow. Zoom and selection signals go through slots that check
// the sender, while the scene's context-menu signal is relayed as it is.
void DisplayViewTabWidget::addPosterTab(Tab *tab, const QString &title, const QString &toolTip,
                                        int index)
{
    index = insertTab(index, tab, title);
    setTabToolTip(index, toolTip);
    setCurrentIndex(index);
    connect(tab, &Tab::zoomChangedSignal, this, &DisplayViewTabWidget::zoomChangedSlot);
    connect(tab, &Tab::selectionChangedSignal, this, &DisplayViewTabWidget::selectionChangedSlot);
    connect(tab->scene(), &Scene::contextMenuSignal, this,
            &DisplayViewTabWidget::contextMenuSignal);
}

Tab *DisplayViewTabWidget::newPoster(const QSizeF &size, int orientation,
                                     const std::optional<QMarginsF> &margins,
                                     millimeters paperWidth)
{
    const QString name = nextUntitledName();
    // Orientations 1 and 3 count as landscape, so a 210 × 297 size is passed to the Tab as 297 ×
    // 210.
    const bool landscape = orientation == 1 || orientation == 3;
    auto tab = new Tab(landscape ? size.transposed() : size, orientation, margins, paperWidth);
    // Title and tooltip both get the untitled name. saveAs suggests the tooltip as the file name
    // while the tab has no file.
    addPosterTab(tab, name, name);
    tab->view()->zoomToFit();
    return tab;
}

// Returns null when the dialog is cancelled, the user declines to reopen, or the load fails. Each
// of these cases leaves the open tabs unchanged.
Tab *DisplayViewTabWidget::openPoster(const QString &requestedPath)
{
    QString path = requestedPath;
    if (path.isEmpty()
        && !FileDialogs::openFileDialog(this, &path, QStringLiteral("tzf"), tr("Poster"))) {
        return nullptr;
    }

    // A tab already showing the file is made current before the question, so the user sees which
    // poster would be lost. Any answer but Yes returns with nothing changed.
    int replacedIndex = findTab(path);
    if (replacedIndex >= 0) {
        setCurrentIndex(replacedIndex);
        const auto answer = Dialogs::question(
            this, tr("File already open"),
            tr("%0 is already open. Do you want to reopen %0, losing changes?").arg(path),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return nullptr;
    }

    // The file is read into a tab of its own first, so that a failed read leaves the poster that
    // is already open untouched.
    auto tab = new Tab(QSizeF(0, 0), 0, std::nullopt, 0.0);
    if (!tab->load(path)) {
        Dialogs::warning(this, tr("Warning"), tab->errorString());
        delete tab;
        return nullptr;
    }
    // The old tab is removed only after the new one has loaded. Passing replacedIndex puts the new
    // tab where the old one stood, or at the end when it is -1.
    if (replacedIndex >= 0)
        removeAndDelete(replacedIndex);
    addPosterTab(tab, titleFor(path), tab->fileName(), replacedIndex);
    // Whenever this tab emits fileChanged, reloadModifiedTabs reloads every other tab showing the
    // same path.
    connect(tab, &Tab::fileChanged, this, &DisplayViewTabWidget::reloadModifiedTabs,
            Qt::UniqueConnection);
    tab->view()->zoomToFit();
    // Emitted again after zoomToFit, so a listener that reads the tab's zoom on currentChanged
    // sees the fitted value.
    Q_EMIT currentChanged(currentIndex());
    return tab;
}

// The title is the escaped file name and the tooltip the full path.
void DisplayViewTabWidget::setTabFile(int index, const QString &path)
{
    setTabText(index, titleFor(path));
    setTabToolTip(index, path);
}

// On failure the tab's error is shown and the title stays as it was. On success the title follows
// the file name, which saveAs may just have changed. UniqueConnection keeps repeated saves from
// connecting fileChanged more than once.
bool DisplayViewTabWidget::writeTab(int index)
{
    Tab *tab = tabAt(index);
    if (!tab->save()) {
        Dialogs::critical(this, tr("Error"), tab->errorString());
        return false;
    }
    setTabFile(index, tab->fileName());
    connect(tab, &Tab::fileChanged, this, &DisplayViewTabWidget::reloadModifiedTabs,
            Qt::UniqueConnection);
    return true;
}

// An invalid index gives false. A tab without a file name goes to saveAs, which asks for one.
bool DisplayViewTabWidget::save(int iIndex)
{
    const int index = resolveIndex(iIndex);
    Tab *tab = tabAt(index);
    if (!tab)
        return false;
    if (tab->fileName().isEmpty())
        return saveAs(index);
    return writeTab(index);
}

// The loop repeats until the user picks a path that no other tab shows, or cancels. Picking this
// tab's own file is allowed (other == index).
bool DisplayViewTabWidget::saveAs(int iIndex)
{
    const int index = resolveIndex(iIndex);
    Tab *tab = tabAt(index);
    if (!tab)
        return false;
    // Suggest the file's own name; the title has its "&" doubled.
    QString path = tab->fileName().isEmpty() ? tabToolTip(index) : tab->fileName();
    for (;;) {
        if (!FileDialogs::saveFileDialog(this, &path, QStringLiteral("tzf"), tr("Poster")))
            return false;
        const int other = findTab(path);
        if (other < 0 || other == index)
            break;
        Dialogs::warning(this, tr("Error saving poster"),
                         tr("You cannot save this poster with the same name as another open "
                            "poster.  Choose a different name or close the other file before "
                            "saving."));
    }
    // If writing fails, the previous name is put back, so the tab still points at its old file, or
    // at none.
    const QString previous = tab->fileName();
    tab->setFileName(path);
    if (!writeTab(index)) {
        tab->setFileName(previous);
        return false;
    }
    return true;
}

// save() is evaluated before the &&, so every tab is tried even after one fails. The result is
// true only when all were saved. Each untitled tab opens its own save dialog, and cancelling one
// counts as a failure.
bool DisplayViewTabWidget::saveAll()
{
    bool allSaved = true;
    for (int index = 0; index < count(); ++index)
        allSaved = save(index) && allSaved;
    return allSaved;
}

// removeTab does not delete the page, so the page is deleted here after it leaves the widget.
void DisplayViewTabWidget::removeAndDelete(int index)
{
    QWidget *page = widget(index);
    removeTab(index);
    delete page;
}

// The question is asked only when the tab has unsaved changes and its scene holds items, so an
// empty unsaved poster closes without asking. Cancel, or Yes followed by a failed save, returns
// false and keeps the tab.
bool DisplayViewTabWidget::close(int iIndex)
{
    const int index = resolveIndex(iIndex);
    Tab *tab = tabAt(index);
    if (!tab)
        return false;
    if (!tab->isSaved() && !tab->scene()->canvasItems().isEmpty()) {
        setCurrentIndex(index);
        const QString name = tab->fileName().isEmpty() ? tabText(index) : tab->fileName();
        const auto answer = Dialogs::question(
            this, tr("Tessaly"), tr("Would you like to save changes to %1?").arg(name),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !save(index)))
            return false;
    }
    // The tab's position is looked up again after the question and the save dialogs, rather than
    // reusing index.
    removeAndDelete(indexOf(tab));
    return true;
}

// Index 0 is closed each time because every close shifts the rest down. The loop stops at the
// first refusal, leaving that tab and all later ones open.
bool DisplayViewTabWidget::closeAll()
{
    while (count() > 0) {
        if (!close(0))
            return false;
    }
    return true;
}

void DisplayViewTabWidget::setPaperWidth(millimeters paperWidth, int iIndex)
{
    // An index with no Tab is ignored.
    if (Tab *tab = tabAt(iIndex))
        tab->scene()->setPaperWidth(paperWidth);
}

void DisplayViewTabWidget::setPaperWidthAll(millimeters paperWidth)
{
    for (int index = 0; index < count(); ++index)
        setPaperWidth(paperWidth, index);
}

void DisplayViewTabWidget::unitsChanged()
{
    // Each tab is told to redraw its rulers and sizes in the new unit.
    for (int index = 0; index < count(); ++index)
        tabAt(index)->applyUnits();
}

void DisplayViewTabWidget::showRulers(bool show)
{
    for (int index = 0; index < count(); ++index)
        tabAt(index)->showRulers(show);
}

void DisplayViewTabWidget::applySettingsAll()
{
    for (int index = 0; index < count(); ++index)
        tabAt(index)->applySettings();
}

// Reloads the tab's own file into a new Tab and carries the banner flag over from the old one. If
// the load fails, a warning is shown and the old tab stays in place.
bool DisplayViewTabWidget::replaceWithFile(int index)
{
    Tab *old = tabAt(index);
    auto fresh = new Tab(QSizeF(0, 0), 0, std::nullopt, 0.0);
    if (!fresh->load(old->fileName())) {
        Dialogs::warning(this, tr("Warning"), fresh->errorString());
        delete fresh;
        return false;
    }
    fresh->setBanner(old->isBanner());
    const QString path = fresh->fileName();
    removeAndDelete(index);
    addPosterTab(fresh, titleFor(path), path, index);
    connect(fresh, &Tab::fileChanged, this, &DisplayViewTabWidget::reloadModifiedTabs,
            Qt::UniqueConnection);
    fresh->view()->zoomToFit();
    return true;
}

// Asks about one tab whose file changed or went away. Each change is asked about once: a tab
// that keeps its poster, because the user said No or the reload failed, takes the file's new
// time as seen.
void DisplayViewTabWidget::checkTab(Tab *tab)
{
    const QFileInfo file(tab->fileName());
    if (file.exists()) {
        // An unchanged modification time means nothing is asked.
        if (file.lastModified() == tab->fileTime())
            return;
        setCurrentIndex(indexOf(tab));
        const auto answer
            = Dialogs::question(this, tr("File changed"),
                                tr("The file %0 has been modified. Do you want to reload this tab?")
                                    .arg(tab->fileName()));
        // The tab may have been closed while the question was open; then nothing more is done.
        if (indexOf(tab) < 0)
            return;
        if (answer != QMessageBox::Yes || !replaceWithFile(indexOf(tab)))
            tab->rememberFileTime();
        return;
    }
    setCurrentIndex(indexOf(tab));
    const auto answer = Dialogs::question(
        this, tr("File deleted"),
        tr("The file %0 has been deleted or moved. Do you want to close this tab?")
            .arg(tab->fileName()));
    if (indexOf(tab) < 0)
        return;
    if (answer == QMessageBox::Yes)
        removeAndDelete(indexOf(tab));
    else
        tab->setSaved(false);
}

// Guarded pointers plus indexOf skip tabs closed during an earlier question. Tabs without a file
// and tabs with unsaved edits are not asked about.
void DisplayViewTabWidget::checkTabs()
{
    if (m_checking)
        return;
    m_checking = true;
    // Tabs may close while the questions are open, so they are held by guarded pointers.
    QPointer<QWidget> remembered = currentWidget();
    QList<QPointer<Tab>> tabs;
    for (int index = 0; index < count(); ++index)
        tabs.append(tabAt(index));
    for (const QPointer<Tab> &tab : tabs) {
        if (tab && indexOf(tab) >= 0 && !tab->fileName().isEmpty() && tab->isSaved())
            checkTab(tab);
    }
    // checkTab makes each tab it asks about current, so the tab that was current before is shown
    // again, if it still exists.
    if (remembered && indexOf(remembered) >= 0)
        setCurrentWidget(remembered);
    m_checking = false;
}

// Zoom changes of background tabs are dropped, so the window's zoom label always shows the current
// tab.
void DisplayViewTabWidget::zoomChangedSlot(qreal zoom)
{
    if (sender() == currentWidget())
        Q_EMIT currentTabZoomChanged(zoom);
}

void DisplayViewTabWidget::selectionChangedSlot()
{
    if (sender() == currentWidget())
        Q_EMIT currentSceneSelectionChanged();
}

void DisplayViewTabWidget::reloadModifiedTabs(const QString &path)
{
    // No two tabs show one file, so another tab of this file can only be a stale one.
    for (int index = 0; index < count(); ++index) {
        // The tab that emitted the signal is skipped. A failed reload leaves that tab as it was,
        // after a warning.
        if (tabAt(index) != sender() && isSameFile(tabAt(index)->fileName(), path))
            replaceWithFile(index);
    }
}

// F4 selects the previous tab and F5 the next. At the first or last tab, and for any other key,
// the event is ignored and passes to the parent.
void DisplayViewTabWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F4 && currentIndex() > 0)
        setCurrentIndex(currentIndex() - 1);
    else if (event->key() == Qt::Key_F5 && currentIndex() + 1 < count())
        setCurrentIndex(currentIndex() + 1);
    else
        event->ignore();
}
