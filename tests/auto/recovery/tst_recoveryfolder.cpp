/*
 * Qt Test cases for RecoveryFolder and RecoveryRecord: the record's JSON round trip and its
 * refusal of damaged bytes, synchronous and background writes with remove and release, the
 * replacing of queued background copies, and the taking of copies left by a crashed program. init
 * runs before each case: it resets the config, sets the shared scene's poster size and empties the
 * one temporary folder, so every case starts from no files.
 */
#include "crashedcopy.h"

#include "app/config.h"
#include "document/scene.h"
#include "recovery/recoveryfolder.h"

#include <QBuffer>
#include <QDir>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

class tst_RecoveryFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void recordRoundTrip();
    void damagedRecordsAreRefused_data();
    void damagedRecordsAreRefused();
    void writeRemoveAndRelease();
    void copiesBeingWrittenGoWithRemoveAndRelease_data();
    void copiesBeingWrittenGoWithRemoveAndRelease();
    void queuedCopyIsReplacedByANewerOne();
    void crashedCopiesAreTakenOnce();
    void runningProgramsCopiesAreLeftAlone();

private:
    // entryList sorts by name by default, so the expected lists below are written in that order.
    QStringList files() const { return QDir(m_folder.path()).entryList(QDir::Files); }

    QTemporaryDir m_folder;
    Scene m_scene;
    const RecoveryRecord m_record{QStringLiteral("/home/u/banner.tzf"),
                                  QStringLiteral("banner.tzf"),
                                  QDateTime(QDate(2026, 12, 13), QTime(18, 30), Qt::UTC)};
};

void tst_RecoveryFolder::init()
{
    Config::instance().setDefaults();
    m_scene.setPosterSize(QSizeF(100, 50));
    for (const QString &name : files())
        QFile::remove(m_folder.filePath(name));
}

void tst_RecoveryFolder::recordRoundTrip()
{
    QBuffer buffer;
    buffer.setData(m_record.toJson());
    buffer.open(QIODevice::ReadOnly);
    QCOMPARE(RecoveryRecord::read(&buffer), std::optional(m_record));
}

void tst_RecoveryFolder::damagedRecordsAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not json") << QByteArray("fileName=x");
    QTest::newRow("array") << QByteArray(R"(["a"])");
    // A valid record made unparseable by dropping its last three bytes.
    QTest::newRow("cut short") << m_record.toJson().chopped(3);
    QTest::newRow("title missing")
        << QByteArray(R"({"fileName":"","written":"2026-12-13T18:30:00Z"})");
    QTest::newRow("name not text")
        << QByteArray(R"({"fileName":7,"title":"a","written":"2026-12-13T18:30:00Z"})");
    QTest::newRow("no time") << QByteArray(R"({"fileName":"","title":"a","written":"soon"})");
    // Well-formed and complete, but the fileName value alone is maximumBytes long, so the whole
    // text exceeds the limit.
    QTest::newRow("too large") << QByteArray(R"({"fileName":")")
                                      + QByteArray(RecoveryRecord::maximumBytes, 'a')
                                      + QByteArray(
                                          R"(","title":"a","written":"2026-12-13T18:30:00Z"})");
}

void tst_RecoveryFolder::damagedRecordsAreRefused()
{
    QFETCH(QByteArray, bytes);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QVERIFY(!RecoveryRecord::read(&buffer));
}

void tst_RecoveryFolder::writeRemoveAndRelease()
{
    RecoveryFolder folder(m_folder.path());
    QVERIFY(folder.write(1, &m_scene, m_record));
    QVERIFY(folder.write(2, &m_scene, m_record));
    const QString id = folder.instanceId();
    QCOMPARE(files(), QStringList({id + "-1.json", id + "-1.tzf", id + "-2.json", id + "-2.tzf",
                                   id + ".lock"}));
    // Copies are written without a preview, marked as such after the two versions.
    QFile copy(m_folder.filePath(id + "-1.tzf"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    // mid(8) keeps bytes 8 to 11 of the header, and all four must be zero.
    QCOMPARE(copy.read(12).mid(8), QByteArray(4, '\0'));
    copy.close();
    // Removing key 1 takes both of its files but keeps the lock; release then deletes everything,
    // the lock included.
    folder.remove(1);
    QCOMPARE(files(), QStringList({id + "-2.json", id + "-2.tzf", id + ".lock"}));
    folder.release();
    QVERIFY(files().isEmpty());
}

void tst_RecoveryFolder::copiesBeingWrittenGoWithRemoveAndRelease_data()
{
    QTest::addColumn<bool>("release");

    QTest::newRow("poster closed") << false;
    QTest::newRow("program ends") << true;
}

void tst_RecoveryFolder::copiesBeingWrittenGoWithRemoveAndRelease()
{
    QFETCH(bool, release);
    RecoveryFolder folder(m_folder.path());
    QSemaphore started;
    QSemaphore goOn;
    // The hook runs before each background write. It signals that a write has begun and then
    // blocks on goOn, holding that write in flight.
    folder.setBeforeBackgroundWrite([&](int) {
        started.release();
        goOn.acquire();
    });
    QVERIFY(folder.writeInBackground(1, &m_scene, m_record));
    started.acquire(); // the copy of key 1 is being written
    // Key 1 is queued again behind its running write, and key 2 is queued too, while the first
    // write is still held.
    QVERIFY(folder.writeInBackground(1, &m_scene, m_record));
    QVERIFY(folder.writeInBackground(2, &m_scene, m_record));

    // The copy in flight finishes only while removal waits for it.
    std::thread finishing([&goOn] {
        QThread::msleep(50);
        // Three permits are enough for the held write and both queued ones, should each of them
        // reach the hook.
        goOn.release(3);
    });
    if (release)
        folder.release();
    else
        folder.remove(1);
    finishing.join();
    // Lets the queued copy of key 2 land before the folder is listed; after release even that copy
    // must be gone.
    folder.waitForWrites();

    const QString id = folder.instanceId();
    QCOMPARE(files(),
             release ? QStringList() : QStringList({id + "-2.json", id + "-2.tzf", id + ".lock"}));
}

void tst_RecoveryFolder::queuedCopyIsReplacedByANewerOne()
{
    RecoveryFolder folder(m_folder.path());
    QSemaphore started;
    QSemaphore goOn;
    // Counts the writes that reach the hook, from the background thread.
    std::atomic<int> written = 0;
    folder.setBeforeBackgroundWrite([&](int) {
        ++written;
        started.release();
        goOn.acquire();
    });
    QVERIFY(folder.writeInBackground(1, &m_scene, m_record));
    started.acquire();
    RecoveryRecord older = m_record;
    older.title = QStringLiteral("older");
    QVERIFY(folder.writeInBackground(1, &m_scene, older));
    // Two writes for key 1 wait behind the held one, and only the newer of them runs. The hook
    // therefore counts 2, not 3, and the file holds m_record rather than older.
    QVERIFY(folder.writeInBackground(1, &m_scene, m_record));
    goOn.release(3);
    folder.waitForWrites();
    QCOMPARE(written.load(), 2);
    QVERIFY(folder.backgroundErrorString().isEmpty());

    QFile record(m_folder.filePath(folder.instanceId() + "-1.json"));
    QVERIFY(record.open(QIODevice::ReadOnly));
    QCOMPARE(RecoveryRecord::read(&record), std::optional(m_record));
}

void tst_RecoveryFolder::crashedCopiesAreTakenOnce()
{
    RecoveryRecord older = m_record;
    // One minute earlier than m_record, so the two entries differ by time.
    older.written = older.written.addSecs(-60);
    QVERIFY(!leaveCrashedCopy(m_folder.path(), "1_dead", 3, &m_scene, m_record).isEmpty());
    QVERIFY(!leaveCrashedCopy(m_folder.path(), "1_dead", 4, &m_scene, older).isEmpty());
    // A record without its poster, and a damaged record, are not offered.
    QFile(m_folder.filePath("1_dead-3.tzf")).copy(m_folder.filePath("1_dead-5.json"));
    QFile(m_folder.filePath("1_dead-4.json")).copy(m_folder.filePath("2_gone-1.json"));

    RecoveryFolder first(m_folder.path());
    // claim comes before takeOrphans in each use here.
    QVERIFY(first.claim());
    const QList<RecoveryFolder::Entry> entries = first.takeOrphans();
    // Only keys 3 and 4 are offered, with the older record first.
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).record, older);
    QCOMPARE(entries.at(0).posterPath, m_folder.filePath("1_dead-4.tzf"));
    QCOMPARE(entries.at(1).record, m_record);

    // Another program starting meanwhile does not offer them a second time.
    RecoveryFolder second(m_folder.path());
    QVERIFY(second.claim());
    // Empty, because the first folder has taken the entries even though it has not yet discarded
    // them.
    QVERIFY(second.takeOrphans().isEmpty());

    // discard removes both files of each entry and the dead instance's lock, but leaves the
    // unreadable record.
    first.discard(entries);
    QVERIFY(!QFile::exists(m_folder.filePath("1_dead-3.tzf")));
    QVERIFY(!QFile::exists(m_folder.filePath("1_dead-4.json")));
    QVERIFY(!QFile::exists(m_folder.filePath("1_dead.lock")));
    QVERIFY(QFile::exists(m_folder.filePath("1_dead-5.json"))); // unreadable, kept
}

void tst_RecoveryFolder::runningProgramsCopiesAreLeftAlone()
{
    RecoveryFolder running(m_folder.path());
    QVERIFY(running.write(1, &m_scene, m_record));
    const QStringList before = files();

    RecoveryFolder starting(m_folder.path());
    QVERIFY(starting.claim());
    // running holds the lock of a live process, so its copy is no orphan, and starting's release
    // leaves the listing exactly as before.
    QVERIFY(starting.takeOrphans().isEmpty());
    starting.release();
    QCOMPARE(files(), before);
}

QTEST_MAIN(tst_RecoveryFolder)
#include "tst_recoveryfolder.moc"
