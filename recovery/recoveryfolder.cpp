/*
 * Keeps crash recovery copies in a shared folder. Each copy is turned into bytes on the calling
 * thread, then written either at once by write() or by a worker thread, started on first use and
 * fed through a queue keyed by poster. The mutex and condition variable guard the queue, the
 * m_writing flag, the background error and the hook. settleWrites() is how the caller's thread
 * drops queued copies and waits for the one in flight, before a direct write, a remove, release()
 * and destruction. Copies left by ended programs are found through lock files nobody holds.
 */
#include "recovery/recoveryfolder.h"

#include "document/file/posterwriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QUuid>

#include <algorithm>

namespace {

const QString lockSuffix = QStringLiteral(".lock");

// A program's id from a copy's file name: everything before the last '-'.
QString instanceOf(const QString &baseName)
{
    // The id holds no '-' (a pid, '_' and hex digits), so the last dash splits it from the key:
    // "4242_<12 hex>-7" gives "4242_<12 hex>". A name starting with '-' or without one gives an
    // empty id, which takeOrphans() skips.
    const qsizetype dash = baseName.lastIndexOf(u'-');
    return dash > 0 ? baseName.left(dash) : QString();
}

} // namespace

// The random part keeps a reused pid from matching the copies of a program that crashed earlier
// with the same pid.
RecoveryFolder::RecoveryFolder(const QString &path)
    : m_path(path)
    , m_id(QStringLiteral("%1_%2")
               .arg(QCoreApplication::applicationPid())
               .arg(QUuid::createUuid().toString(QUuid::Id128).left(12)))
{}

RecoveryFolder::~RecoveryFolder()
{
    // The thread only exists once writeInBackground() has run, so without it nothing can be queued
    // or in flight.
    if (!m_thread.joinable())
        return;
    // The queue is emptied first, so the thread, once woken with m_stopping set, finds nothing
    // left and returns.
    settleWrites([](const Copy &) { return true; });
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

QString RecoveryFolder::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

QString RecoveryFolder::posterPath(int key) const
{
    return filePath(QStringLiteral("%1-%2.tzf").arg(m_id).arg(key));
}

QString RecoveryFolder::recordPath(int key) const
{
    return filePath(QStringLiteral("%1-%2.json").arg(m_id).arg(key));
}

bool RecoveryFolder::claim()
{
    if (m_lock)
        return true;
    // mkpath() also succeeds when the folder already exists.
    if (!QDir().mkpath(m_path)) {
        m_errorString = tr("Could not create the folder \"%1\".").arg(m_path);
        return false;
    }
    auto lock = std::make_unique<QLockFile>(filePath(m_id + lockSuffix));
    // A stale time of 0 means a lock is never treated as stale by age, only when its owner has
    // ended.
    lock->setStaleLockTime(0);
    // A timeout of 0 fails at once instead of waiting for another program to let go.
    if (!lock->tryLock(0)) {
        m_errorString = tr("Could not lock the folder \"%1\".").arg(m_path);
        return false;
    }
    m_lock = std::move(lock);
    return true;
}

std::optional<QByteArray> RecoveryFolder::posterBytes(Scene *scene, const PosterOptions &options,
                                                      QString *errorString)
{
    QBuffer buffer;
    // Serializing into memory keeps the scene work on the caller's thread; only these bytes go to
    // the worker.
    buffer.open(QIODevice::WriteOnly);
    PosterWriter writer(scene, options);
    // A recovery copy is only ever opened, never browsed.
    writer.setPreviewIncluded(false);
    if (!writer.write(&buffer)) {
        *errorString = writer.errorString();
        return std::nullopt;
    }
    return buffer.data();
}

// Runs on either thread: it touches nothing but the two files.
bool RecoveryFolder::writeFiles(const Copy &copy, QString *errorString) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write leaves the earlier copy as it was.
    QSaveFile poster(posterPath(copy.key));
    if (!poster.open(QIODevice::WriteOnly) || poster.write(copy.poster) != copy.poster.size()) {
        *errorString = poster.errorString();
        poster.cancelWriting();
        return false;
    }
    QSaveFile recordFile(recordPath(copy.key));
    if (!recordFile.open(QIODevice::WriteOnly)
        || recordFile.write(copy.record) != copy.record.size()) {
        *errorString = recordFile.errorString();
        // Both are cancelled so that neither file replaces its earlier version.
        poster.cancelWriting();
        recordFile.cancelWriting();
        return false;
    }
    // The poster goes first: a record never names a poster that is not whole.
    if (!poster.commit() || !recordFile.commit()) {
        *errorString = tr("Could not write the recovery copy in \"%1\".").arg(m_path);
        return false;
    }
    return true;
}

bool RecoveryFolder::write(int key, Scene *scene, const RecoveryRecord &record,
                           const PosterOptions &options)
{
    if (!claim())
        return false;
    const std::optional<QByteArray> poster = posterBytes(scene, options, &m_errorString);
    if (!poster)
        return false;
    // A copy of this key still queued would otherwise overwrite this newer one.
    settleWrites([key](const Copy &copy) { return copy.key == key; });
    // Written on the caller's thread, after any copy of this key in flight has finished, so this
    // one lands last.
    return writeFiles({key, *poster, record.toJson()}, &m_errorString);
}

bool RecoveryFolder::writeInBackground(int key, Scene *scene, const RecoveryRecord &record,
                                       const PosterOptions &options)
{
    if (!claim())
        return false;
    std::optional<QByteArray> poster = posterBytes(scene, options, &m_errorString);
    if (!poster)
        return false;
    Copy copy{key, std::move(*poster), record.toJson()};
    {
        std::lock_guard lock(m_mutex);
        const auto queued = std::find_if(m_queue.begin(), m_queue.end(),
                                         [key](const Copy &other) { return other.key == key; });
        // Replacing in place keeps the key's spot in the queue; only the newest bytes for a key
        // are written.
        if (queued != m_queue.end())
            *queued = std::move(copy);
        else
            m_queue.push_back(std::move(copy));
        // Started lazily and under the mutex, so two callers cannot both start it.
        if (!m_thread.joinable())
            m_thread = std::thread(&RecoveryFolder::writeQueuedCopies, this);
    }
    // Notified after the lock is released, so the woken thread does not block on it at once.
    m_changed.notify_all();
    return true;
}

void RecoveryFolder::writeQueuedCopies()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Sleeps until there is work or the destructor asks it to stop; queued copies are still
        // written before stopping is honoured.
        m_changed.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
        if (m_queue.empty())
            return;
        const Copy copy = std::move(m_queue.front());
        m_queue.pop_front();
        // Set before unlocking so settleWrites() and waitForWrites() wait for this copy, which is
        // no longer in the queue.
        m_writing = true;
        // Copied under the lock so setBeforeBackgroundWrite() may replace the hook while this copy
        // is being written.
        const std::function<void(int)> beforeWrite = m_beforeBackgroundWrite;
        // The disk work runs unlocked, so callers can keep queueing and replacing copies
        // meanwhile.
        lock.unlock();
        if (beforeWrite)
            beforeWrite(copy.key);
        QString errorString;
        const bool written = writeFiles(copy, &errorString);
        lock.lock();
        if (!written)
            m_backgroundErrorString = errorString;
        m_writing = false;
        // Wakes settleWrites(), waitForWrites() and the destructor, which all wait on this flag or
        // the queue.
        m_changed.notify_all();
    }
}

void RecoveryFolder::settleWrites(const std::function<bool(const Copy &)> &drop)
{
    std::unique_lock lock(m_mutex);
    // Dropping only affects copies not yet taken; the one being written was already popped, hence
    // the wait that follows.
    std::erase_if(m_queue, drop);
    m_changed.wait(lock, [this] { return !m_writing; });
}

void RecoveryFolder::waitForWrites()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_writing && m_queue.empty(); });
}

QString RecoveryFolder::backgroundErrorString() const
{
    std::lock_guard lock(m_mutex);
    return m_backgroundErrorString;
}

void RecoveryFolder::setBeforeBackgroundWrite(std::function<void(int)> hook)
{
    std::lock_guard lock(m_mutex);
    m_beforeBackgroundWrite = std::move(hook);
}

void RecoveryFolder::remove(int key)
{
    settleWrites([key](const Copy &copy) { return copy.key == key; });
    // The record goes before the poster, so at no point does a record name a poster already gone.
    QFile::remove(recordPath(key));
    QFile::remove(posterPath(key));
}

void RecoveryFolder::release()
{
    settleWrites([](const Copy &) { return true; });
    const QStringList own
        = QDir(m_path).entryList({m_id + QStringLiteral("-*")}, QDir::Files | QDir::Hidden);
    for (const QString &name : own)
        QFile::remove(filePath(name));
    removeTakenLocks();
    if (m_lock) {
        // Unlocking removes the lock file itself.
        m_lock->unlock();
        m_lock.reset();
    }
}

QList<RecoveryFolder::Entry> RecoveryFolder::takeOrphans()
{
    QList<Entry> entries;
    QSet<QString> refused;
    QSet<QString> taken;
    const QFileInfoList records
        = QDir(m_path).entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QFileInfo &info : records) {
        const QString instance = instanceOf(info.completeBaseName());
        // Own copies and programs whose lock is still held are skipped without touching their
        // files.
        if (instance.isEmpty() || instance == m_id || refused.contains(instance))
            continue;
        // Each program's lock is tried once; later records of the same program reuse the outcome.
        if (!taken.contains(instance)) {
            auto lock = std::make_unique<QLockFile>(filePath(instance + lockSuffix));
            // Only a lock whose program has ended is taken; age alone never counts.
            lock->setStaleLockTime(0);
            // Fails while the owning program still runs, so its copies are left alone.
            if (!lock->tryLock(0)) {
                refused.insert(instance);
                continue;
            }
            m_takenLocks.push_back(std::move(lock));
            taken.insert(instance);
        }
        const QString poster = filePath(info.completeBaseName() + QStringLiteral(".tzf"));
        QFile recordFile(info.filePath());
        // A record without its poster, or one that cannot be opened, is left out, but its
        // program's lock stays taken.
        if (!QFileInfo(poster).isFile() || !recordFile.open(QIODevice::ReadOnly))
            continue;
        if (const auto record = RecoveryRecord::read(&recordFile))
            entries.append({poster, info.filePath(), *record});
    }
    // Stable, so copies written at the same time keep their name order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.record.written < b.record.written;
    });
    return entries;
}

void RecoveryFolder::discard(const QList<Entry> &entries)
{
    for (const Entry &entry : entries) {
        // Record before poster, as in remove(), so no record outlives its poster.
        QFile::remove(entry.recordPath);
        QFile::remove(entry.posterPath);
    }
    removeTakenLocks();
}

// Copies that could not be read stay for a later start: their lock file is gone with the lock,
// so the next start takes them over again.
void RecoveryFolder::removeTakenLocks()
{
    for (const std::unique_ptr<QLockFile> &lock : m_takenLocks)
        lock->unlock();
    m_takenLocks.clear();
}
