/*
 * Builds DisplayViewTabWidget instances holding new posters and drives saving, opening, closing
 * and checkTabs against files in a temporary folder made for each test. The DialogScript created
 * in init supplies queued buttons and file names and records every box requested. Tests assert on
 * the order, kind and titles of those requests. Config defaults are reset first because opening a
 * poster can change the units.
 */
#include "app/config.h"
#include "app/displayviewtabwidget.h"
#include "app/tab.h"

#include "document/layer.h"
#include "document/scene.h"
#include "document/undo/history.h"
#include "document/undo/opinsert.h"
#include "items/curveitem.h"
#include "platform/dialogscript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The tabs of open posters: naming, saving, closing with its questions, and the check for files
// changed outside the program. Every question is answered by the dialog script.
class tst_Tabs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void untitledNames();
    void ampersandShowsOnce();
    void closeAsksOnlyWhenItemsChanged_data();
    void closeAsksOnlyWhenItemsChanged();
    void saveAndReopen();
    void openingAnOpenFileAndAnsweringNoKeepsIt();
    void saveAsRefusesTheNameOfAnotherTab();
    void failedSaveKeepsOldFileAndModifiedTab();
    void saveIntoImpossiblePathFails();
    void failedReopenKeepsOpenPoster();
    void changedFileIsAskedAboutOnce_data();
    void changedFileIsAskedAboutOnce();
    void deletedFileAnsweredNoAsksToSaveLater();
    void posterInMillimetresSwitchesUnits();

private:
    static Tab *newTab(DisplayViewTabWidget &tabs);
    static void addCurve(Tab *tab);
    // Joins a name onto the per-test temporary folder. Cleanup deletes that folder with everything
    // in it.
    QString path(const QString &name) const { return m_folder->filePath(name); }

    DialogScript *m_dialogs = nullptr;
    QTemporaryDir *m_folder = nullptr;
};

void tst_Tabs::init()
{
    Config::instance().setDefaults();
    m_dialogs = new DialogScript;
    m_folder = new QTemporaryDir;
}

void tst_Tabs::cleanup()
{
    delete m_dialogs;
    delete m_folder;
}

Tab *tst_Tabs::newTab(DisplayViewTabWidget &tabs)
{
    // Every tab here is a 300 by 200 poster; saveAndReopen checks that this size survives a save
    // and reopen.
    return tabs.newPoster(QSizeF(300, 200), 0, QMarginsF(10, 10, 10, 10), 593.725);
}

void tst_Tabs::addCurve(Tab *tab)
{
    // The curve is put on the current layer and also pushed as an OpInsert on the scene's history.
    // The tests treat this as the change that makes closing ask about saving.
    auto curve = new CurveItem(tab->scene()->currentLayer());
    curve->setPoints({QPointF(10, 10), QPointF(50, 80), QPointF(90, 20)}, false);
    tab->scene()->addCanvasItemToCurrentLayer(curve);
    tab->scene()->pushOperation(new OpInsert(curve));
}

void tst_Tabs::untitledNames()
{
    DisplayViewTabWidget tabs;
    for (int i = 0; i < 3; ++i)
        newTab(tabs);
    // The first tab is plain "Untitled", and later ones get a number starting at 1.
    QCOMPARE(tabs.tabText(0), QStringLiteral("Untitled"));
    QCOMPARE(tabs.tabText(1), QStringLiteral("Untitled1"));
    QCOMPARE(tabs.tabText(2), QStringLiteral("Untitled2"));
}

void tst_Tabs::ampersandShowsOnce()
{
    DisplayViewTabWidget tabs;
    newTab(tabs);
    m_dialogs->queueFileName(path(QStringLiteral("A&B.tzf")));
    QVERIFY(tabs.saveAs());
    // Tab text shows "&" doubled, because a tab bar treats a single "&" as a shortcut marker.
    QCOMPARE(tabs.tabText(0), QStringLiteral("A&&B.tzf"));

    // Save As suggests the file itself, not the title with its doubled "&".
    m_dialogs->clearRequests();
    // No name is queued this time, so saveAs returns false. The test only reads the suggestion
    // recorded as the file request's text.
    QVERIFY(!tabs.saveAs());
    QCOMPARE(m_dialogs->requests().last().text, path(QStringLiteral("A&B.tzf")));
}

void tst_Tabs::closeAsksOnlyWhenItemsChanged_data()
{
    QTest::addColumn<bool>("withItem");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");

    // A tab without changes closes without asking, even with Cancel queued. No discards the
    // changes, and Cancel keeps the tab.
    QTest::newRow("untouched") << false << QMessageBox::Cancel << false << true;
    QTest::newRow("item, discard") << true << QMessageBox::No << true << true;
    QTest::newRow("item, cancel") << true << QMessageBox::Cancel << true << false;
}

void tst_Tabs::closeAsksOnlyWhenItemsChanged()
{
    QFETCH(bool, withItem);
    QFETCH(QMessageBox::StandardButton, answer);
    DisplayViewTabWidget tabs;
    Tab *tab = newTab(tabs);
    if (withItem)
        addCurve(tab);
    m_dialogs->queueButton(answer);
    QTEST(tabs.close(), "closed");
    QTEST(!m_dialogs->requests().isEmpty(), "asked");
    if (!m_dialogs->requests().isEmpty()) {
        // The title is the program name, and the text names the tab.
        QCOMPARE(m_dialogs->requests().first().title, QStringLiteral("Tessaly"));
        QCOMPARE(m_dialogs->requests().first().text,
                 QStringLiteral("Would you like to save changes to Untitled?"));
    }
}

void tst_Tabs::saveAndReopen()
{
    DisplayViewTabWidget tabs;
    Tab *tab = newTab(tabs);
    addCurve(tab);
    // With a file name already set, save writes there without asking for a name.
    tab->setFileName(path(QStringLiteral("poster.tzf")));
    QVERIFY(tabs.save());
    QVERIFY(tab->isSaved());
    QVERIFY(tabs.close());

    Tab *reopened = tabs.openPoster(path(QStringLiteral("poster.tzf")));
    QVERIFY(reopened);
    QVERIFY(reopened->isSaved());
    QCOMPARE(reopened->scene()->canvasItems().size(), 1);
    QCOMPARE(reopened->scene()->posterSize(), QSizeF(300, 200));
    // The undo history is not part of the file, so a reopened poster starts with no undo steps.
    QCOMPARE(reopened->scene()->history()->undoCount(), 0);
}

void tst_Tabs::openingAnOpenFileAndAnsweringNoKeepsIt()
{
    DisplayViewTabWidget tabs;
    Tab *tab = newTab(tabs);
    tab->setFileName(path(QStringLiteral("open.tzf")));
    QVERIFY(tabs.save());
    addCurve(tab);

    m_dialogs->queueButton(QMessageBox::No);
    // Saved and then changed, so opening the same path asks "File already open". Answering No
    // keeps the modified tab and its curve, and adds no second tab.
    QVERIFY(!tabs.openPoster(path(QStringLiteral("open.tzf"))));
    QCOMPARE(m_dialogs->requests().last().title, QStringLiteral("File already open"));
    QCOMPARE(tabs.count(), 1);
    QCOMPARE(tabs.currentTab(), tab);
    QCOMPARE(tab->scene()->canvasItems().size(), 1);
}

void tst_Tabs::saveAsRefusesTheNameOfAnotherTab()
{
    DisplayViewTabWidget tabs;
    Tab *first = newTab(tabs);
    first->setFileName(path(QStringLiteral("first.tzf")));
    QVERIFY(tabs.save(0));
    newTab(tabs);

    m_dialogs->queueFileName(path(QStringLiteral("first.tzf")));
    QVERIFY(!tabs.saveAs(1));
    const QList<DialogScript::Request> &requests = m_dialogs->requests();
    // The three requests are: the Save File box returning first.tzf, the error about that name,
    // then a new Save File box. That box has nothing queued, so saveAs fails.
    QCOMPARE(requests.size(), 3);
    QCOMPARE(requests.at(1).title, QStringLiteral("Error saving poster"));
    QCOMPARE(requests.at(2).kind, Dialogs::Kind::SaveFile);
    // The refused tab keeps no file name.
    QVERIFY(tabs.tabAt(1)->fileName().isEmpty());
}

void tst_Tabs::failedSaveKeepsOldFileAndModifiedTab()
{
    if (geteuid() == 0)
        QSKIP("root may write into read-only folders");
    DisplayViewTabWidget tabs;
    Tab *tab = newTab(tabs);
    const QString file = path(QStringLiteral("locked/poster.tzf"));
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    tab->setFileName(file);
    QVERIFY(tabs.save());
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    saved.close();

    addCurve(tab);
    // Owner read and execute only, so nothing new can be written in the folder. The old file's
    // bytes read above must survive the failed save.
    QFile::setPermissions(QFileInfo(file).path(), QFile::ReadOwner | QFile::ExeOwner);
    QVERIFY(!tabs.save());
    // Restored straight after the save, before any check that could return, so cleanup can delete
    // the folder.
    QFile::setPermissions(QFileInfo(file).path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!tab->isSaved());
    QCOMPARE(m_dialogs->requests().last().kind, Dialogs::Kind::Critical);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), before);
}

void tst_Tabs::saveIntoImpossiblePathFails()
{
    // A folder that is really a file cannot take the poster, whoever runs the test.
    QFile blocker(path(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DisplayViewTabWidget tabs;
    Tab *tab = newTab(tabs);
    addCurve(tab);
    tab->setFileName(path(QStringLiteral("blocker/poster.tzf")));
    QVERIFY(!tabs.save());
    QVERIFY(!tab->isSaved());
    QCOMPARE(m_dialogs->requests().last().kind, Dialogs::Kind::Critical);
    // Yes to saving on close tries the impossible save again. It fails, so close returns false and
    // the tab stays.
    m_dialogs->queueButton(QMessageBox::Yes);
    QVERIFY(!tabs.close());
    QCOMPARE(tabs.count(), 1);
}

void tst_Tabs::failedReopenKeepsOpenPoster()
{
    DisplayViewTabWidget tabs;
    Tab *tab = newTab(tabs);
    tab->setFileName(path(QStringLiteral("reopen.tzf")));
    QVERIFY(tabs.save());
    addCurve(tab);
    QFile damaged(path(QStringLiteral("reopen.tzf")));
    // The saved file is overwritten while the tab still holds an unsaved curve.
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a poster");
    damaged.close();

    m_dialogs->queueButton(QMessageBox::Yes);
    // Yes answers the reopen question. The load then fails with a "Warning" box, and the original
    // tab keeps its curve.
    QVERIFY(!tabs.openPoster(path(QStringLiteral("reopen.tzf"))));
    QCOMPARE(tabs.count(), 1);
    QCOMPARE(tabs.currentTab(), tab);
    QCOMPARE(tab->scene()->canvasItems().size(), 1);
    QCOMPARE(m_dialogs->requests().last().title, QStringLiteral("Warning"));
}

void tst_Tabs::changedFileIsAskedAboutOnce_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("damaged");

    // No keeps the tab as it is. Yes reloads a damaged file, which fails.
    QTest::newRow("keep the tab") << QMessageBox::No << false;
    QTest::newRow("reload fails") << QMessageBox::Yes << true;
}

void tst_Tabs::changedFileIsAskedAboutOnce()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, damaged);
    DisplayViewTabWidget tabs;
    Tab *tab = newTab(tabs);
    tab->setFileName(path(QStringLiteral("changed.tzf")));
    QVERIFY(tabs.save());
    QFile file(tab->fileName());
    QVERIFY(file.open(QIODevice::ReadWrite));
    if (damaged)
        file.write("not a poster");
    // Moving the modification time a minute ahead makes the change visible even in the row that
    // writes nothing.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                             QFileDevice::FileModificationTime));
    file.close();

    m_dialogs->queueButton(answer);
    tabs.checkTabs();
    QCOMPARE(m_dialogs->requests().first().title, QStringLiteral("File changed"));
    const qsizetype asked = m_dialogs->requests().size();
    // A second check must ask nothing new, whether the first answer kept the tab or the reload
    // failed.
    tabs.checkTabs();
    QCOMPARE(m_dialogs->requests().size(), asked);
    QCOMPARE(tabs.count(), 1);
    QCOMPARE(tabs.currentTab(), tab);
}

void tst_Tabs::deletedFileAnsweredNoAsksToSaveLater()
{
    DisplayViewTabWidget tabs;
    Tab *tab = newTab(tabs);
    addCurve(tab);
    tab->setFileName(path(QStringLiteral("deleted.tzf")));
    QVERIFY(tabs.save());
    QVERIFY(QFile::remove(tab->fileName()));

    // No keeps the tab but marks it unsaved, so close then asks to save, and Cancel keeps the tab
    // open.
    m_dialogs->queueButton(QMessageBox::No);
    tabs.checkTabs();
    QCOMPARE(m_dialogs->requests().last().title, QStringLiteral("File deleted"));
    QVERIFY(!tab->isSaved());
    m_dialogs->queueButton(QMessageBox::Cancel);
    QVERIFY(!tabs.close());
    QCOMPARE(m_dialogs->requests().last().title, QStringLiteral("Tessaly"));
}

void tst_Tabs::posterInMillimetresSwitchesUnits()
{
    Config &config = Config::instance();
    config.setUnits(UnitsMillimeters);
    DisplayViewTabWidget tabs;
    Tab *tab = newTab(tabs);
    tab->setFileName(path(QStringLiteral("metric.tzf")));
    QVERIFY(tabs.save());
    QVERIFY(tabs.close());

    config.setUnits(UnitsInches);
    // The spy is created after the switch to inches, so only the switch caused by opening the file
    // is counted, exactly once.
    QSignalSpy unitsChanged(&config, &Config::unitsChangedSignal);
    QVERIFY(tabs.openPoster(path(QStringLiteral("metric.tzf"))));
    QCOMPARE(config.units(), int(UnitsMillimeters));
    QCOMPARE(unitsChanged.count(), 1);
}

QTEST_MAIN(tst_Tabs)
#include "tst_tabs.moc"
