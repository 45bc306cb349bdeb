/*
 * Tests the poster auto-saver against a temporary folder. It covers the timer interval taken from
 * the configuration, copies written and removed as posters change, are saved or are closed, and
 * the restore offer after a crash. init resets the configuration and empties the folder before
 * each test. Copies are counted by their .tzf files, after waiting for the saver's writer thread
 * wherever a write may still be pending. Dialog answers are queued ahead through DialogScript so
 * prompts do not block.
 */
#include "../recovery/crashedcopy.h"

#include "app/autosaver.h"
#include "app/config.h"
#include "app/displayviewtabwidget.h"
#include "app/tab.h"
#include "document/file/posterreader.h"
#include "document/layer.h"
#include "document/scene.h"
#include "items/drawingitem.h"
#include "items/itemfactory.h"
#include "platform/dialogscript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void addBlock(Scene *scene)
{
    // Adds one closed 20 by 10 outline placed at (10, 10); saved and restored posters are checked
    // by counting these items.
    auto *item = new DrawingItem(scene->currentLayer());
    item->setPoints({{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}});
    item->setPosition(QPointF(10, 10));
    QVERIFY(scene->addCanvasItemToCurrentLayer(item));
}

int itemsInPoster(const QString &path)
{
    Scene scene;
    QFile file(path);
    PosterReader reader(&scene, &createItem);
    // Gives -1 when the file cannot be opened or parsed, so a broken copy never matches an
    // expected count.
    if (!file.open(QIODevice::ReadOnly) || !reader.read(&file))
        return -1;
    return int(scene.canvasItems().size());
}

} // namespace

class tst_AutoSaver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void intervalFollowsTheSetting();
    void copiesFollowTheModifiedPosters();
    void restoreAfterACrash_data();
    void restoreAfterACrash();

private:
    QStringList posters() const
    {
        return QDir(m_folder.path()).entryList({QStringLiteral("*.tzf")}, QDir::Files);
    }
    // The copies as they are once the folder's thread has written them.
    QStringList postersWritten(AutoSaver &saver) const
    {
        saver.folder().waitForWrites();
        return posters();
    }

    // Made once for the test object and shared by all test functions, which is why init empties
    // it.
    QTemporaryDir m_folder;
};

void tst_AutoSaver::init()
{
    // Defaults first, so an interval set by an earlier test does not carry into the next one.
    Config::instance().setDefaults();
    for (const QString &name : QDir(m_folder.path()).entryList(QDir::Files))
        QFile::remove(m_folder.filePath(name));
}

void tst_AutoSaver::intervalFollowsTheSetting()
{
    DisplayViewTabWidget tabs;
    // The default of five minutes, in milliseconds: 300000.
    QCOMPARE(AutoSaver(&tabs, m_folder.path()).timer()->interval(), 5 * 60 * 1000);
    Config::instance().setAutosaveMinutes(61); // refused, stays 5
    Config::instance().setAutosaveMinutes(7);
    AutoSaver saver(&tabs, m_folder.path());
    QCOMPARE(saver.timer()->interval(), 7 * 60 * 1000);
    QVERIFY(saver.timer()->isActive());
}

void tst_AutoSaver::copiesFollowTheModifiedPosters()
{
    DialogScript dialogs;
    DisplayViewTabWidget tabs;
    AutoSaver saver(&tabs, m_folder.path());
    Tab *tab = tabs.newPoster(QSizeF(100, 50), 0, QMarginsF(), 914.4);
    saver.saveModified();
    QVERIFY(postersWritten(saver).isEmpty()); // nothing on it yet

    addBlock(tab->scene());
    saver.saveModified();
    QCOMPARE(postersWritten(saver).size(), 1);
    // The copy is a readable poster file holding the one block just added.
    QCOMPARE(itemsInPoster(m_folder.filePath(posters().constFirst())), 1);

    tab->setSaved(true);
    saver.saveModified();
    // Marking the poster saved makes the next pass delete its copy.
    QVERIFY(postersWritten(saver).isEmpty());

    // Closed without saving, even while its copy is still being written: the copy goes with
    // the tab.
    tab->setSaved(false);
    saver.saveModified();
    // Answers the save prompt that closing an unsaved tab raises.
    dialogs.queueButton(QMessageBox::No);
    QVERIFY(tabs.close(0));
    QVERIFY(posters().isEmpty());

    // A normal exit removes every copy and the lock, one being written included.
    addBlock(tabs.newPoster(QSizeF(100, 50), 0, QMarginsF(), 914.4)->scene());
    saver.saveModified();
    QCOMPARE(postersWritten(saver).size(), 1);
    saver.saveModified();
    saver.release();
    QVERIFY(QDir(m_folder.path()).entryList(QDir::Files).isEmpty());
}

void tst_AutoSaver::restoreAfterACrash_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("tabTitle");

    // Tab titles double the ampersand, because tab widgets read a single & as a mnemonic marker.
    QTest::newRow("saved before, restored")
        << "/home/u/Mine & yours.tzf" << int(QMessageBox::Yes) << "Mine && yours.tzf";
    // An empty file name means the title stored in the record is what both the tab and the prompt
    // show.
    QTest::newRow("never saved, restored") << "" << int(QMessageBox::Yes) << "Untitled3";
    QTest::newRow("declined") << "/home/u/mine.tzf" << int(QMessageBox::No) << "";
}

void tst_AutoSaver::restoreAfterACrash()
{
    QFETCH(QString, fileName);
    QFETCH(int, answer);
    QFETCH(QString, tabTitle);

    Scene crashed;
    crashed.setPosterSize(QSizeF(200, 100));
    addBlock(&crashed);
    addBlock(&crashed);
    const RecoveryRecord record{fileName, QStringLiteral("Untitled3"),
                                QDateTime(QDate(2026, 12, 13), QTime(18, 30), Qt::UTC)};
    // Plants a copy of a two-block 200 by 100 scene in the folder, as a crashed session would
    // leave it.
    QVERIFY(!leaveCrashedCopy(m_folder.path(), QStringLiteral("77_crashed"), 2, &crashed, record)
                 .isEmpty());

    DialogScript dialogs;
    dialogs.queueButton(QMessageBox::StandardButton(answer));
    DisplayViewTabWidget tabs;
    AutoSaver saver(&tabs, m_folder.path());
    // The queued answer decides whether the copy becomes a tab.
    const QList<Tab *> restored = saver.offerRestore(nullptr);

    QCOMPARE(dialogs.requests().size(), 1);
    QCOMPARE(dialogs.requests().constFirst().title, QStringLiteral("Recover Posters"));
    QVERIFY(dialogs.requests().constFirst().text.contains(fileName.isEmpty() ? record.title
                                                                             : fileName));
    // Whatever the answer, the copy is gone from the folder once the offer has been made.
    QVERIFY(posters().isEmpty());
    if (answer == QMessageBox::No) {
        QVERIFY(restored.isEmpty());
        QCOMPARE(tabs.count(), 0);
        return;
    }
    QCOMPARE(restored.size(), 1);
    Tab *tab = restored.constFirst();
    // A recovered poster counts as unsaved while keeping its file name, items and poster size.
    QVERIFY(!tab->isSaved());
    QCOMPARE(tab->fileName(), fileName);
    QCOMPARE(tabs.tabText(tabs.indexOf(tab)), tabTitle);
    QCOMPARE(tab->scene()->canvasItems().size(), 2);
    QCOMPARE(tab->scene()->posterSize(), QSizeF(200, 100));

    // A second start finds nothing more to offer.
    dialogs.clearRequests();
    QVERIFY(AutoSaver(&tabs, m_folder.path()).offerRestore(nullptr).isEmpty());
    QVERIFY(dialogs.requests().isEmpty());
}

QTEST_MAIN(tst_AutoSaver)
#include "tst_autosaver.moc"
