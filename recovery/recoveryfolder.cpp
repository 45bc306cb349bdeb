#include "recoveryfolder.h"

#include "document/file/posterwriter.h"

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
    const qsizetype dash = baseName.lastIndexOf(u'-');
    return dash > 0 ? baseName.left(dash) : QString();
}

} // namespace

RecoveryFolder::RecoveryFolder(const QString &path)
    : m_path(path)
    , m_id(QStringLiteral("%1_%2")
               .arg(QCoreApplication::applicationPid())
               .arg(QUuid::createUuid().toString(QUuid::Id128).left(12)))
{}

RecoveryFolder::~RecoveryFolder() = default;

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
    if (!QDir().mkpath(m_path)) {
        m_errorString = tr("Could not create the folder \"%1\".").arg(m_path);
        return false;
    }
    auto lock = std::make_unique<QLockFile>(filePath(m_id + lockSuffix));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        m_errorString = tr("Could not lock the folder \"%1\".").arg(m_path);
        return false;
    }
    m_lock = std::move(lock);
    return true;
}

bool RecoveryFolder::write(int key, Scene *scene, const RecoveryRecord &record)
{
    if (!claim())
        return false;
    QSaveFile poster(posterPath(key));
    if (!poster.open(QIODevice::WriteOnly)) {
        m_errorString = poster.errorString();
        return false;
    }
    PosterWriter writer(scene);
    if (!writer.write(&poster)) {
        poster.cancelWriting();
        m_errorString = writer.errorString();
        return false;
    }
    QSaveFile recordFile(recordPath(key));
    if (!recordFile.open(QIODevice::WriteOnly) || recordFile.write(record.toJson()) < 0) {
        poster.cancelWriting();
        recordFile.cancelWriting();
        m_errorString = recordFile.errorString();
        return false;
    }
    // The poster goes first: a record never names a poster that is not whole.
    if (!poster.commit() || !recordFile.commit()) {
        m_errorString = tr("Could not write the recovery copy in \"%1\".").arg(m_path);
        return false;
    }
    return true;
}

void RecoveryFolder::remove(int key)
{
    QFile::remove(recordPath(key));
    QFile::remove(posterPath(key));
}

void RecoveryFolder::release()
{
    const QStringList own
        = QDir(m_path).entryList({m_id + QStringLiteral("-*")}, QDir::Files | QDir::Hidden);
    for (const QString &name : own)
        QFile::remove(filePath(name));
    removeTakenLocks();
    if (m_lock) {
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
        if (instance.isEmpty() || instance == m_id || refused.contains(instance))
            continue;
        if (!taken.contains(instance)) {
            auto lock = std::make_unique<QLockFile>(filePath(instance + lockSuffix));
            // Only a lock whose program has ended is taken; age alone never counts.
            lock->setStaleLockTime(0);
            if (!lock->tryLock(0)) {
                refused.insert(instance);
                continue;
            }
            m_takenLocks.push_back(std::move(lock));
            taken.insert(instance);
        }
        const QString poster = filePath(info.completeBaseName() + QStringLiteral(".tzf"));
        QFile recordFile(info.filePath());
        if (!QFileInfo(poster).isFile() || !recordFile.open(QIODevice::ReadOnly))
            continue;
        if (const auto record = RecoveryRecord::read(&recordFile))
            entries.append({poster, info.filePath(), *record});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.record.written < b.record.written;
    });
    return entries;
}

void RecoveryFolder::discard(const QList<Entry> &entries)
{
    for (const Entry &entry : entries) {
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
