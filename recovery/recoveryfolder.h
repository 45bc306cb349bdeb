#pragma once

#include "recoveryrecord.h"

#include <QCoreApplication>
#include <QList>
#include <QLockFile>
#include <QString>

#include <memory>
#include <vector>

class Scene;

// The folder where running programs keep copies of their modified posters, so a crash costs at
// most the work since the last copy. Each program claims the folder under an id of its own and
// holds a lock file while it runs; its copies are "<id>-<key>.tzf", each with a record
// "<id>-<key>.json". Copies whose program no longer holds its lock were left by a crash and can
// be taken over; those of a running program are never touched.
class RecoveryFolder
{
    Q_DECLARE_TR_FUNCTIONS(RecoveryFolder)

public:
    struct Entry
    {
        QString posterPath;
        QString recordPath;
        RecoveryRecord record;
    };

    explicit RecoveryFolder(const QString &path);
    ~RecoveryFolder();

    QString path() const { return m_path; }
    // Creates the folder and takes this program's lock; false when neither worked.
    bool claim();
    QString instanceId() const { return m_id; }

    // Writes a copy of the poster under `key` (any number unique among this program's posters),
    // replacing the earlier copy only once the new one is whole.
    bool write(int key, Scene *scene, const RecoveryRecord &record);
    void remove(int key);
    // Removes every copy of this program and its lock, as a normal exit does.
    void release();

    // The copies left by programs that are no longer running, oldest first. Their locks are
    // taken, so no other program offers them too, until discard() or release().
    QList<Entry> takeOrphans();
    // Deletes copies taken over, with the locks of programs that left nothing else.
    void discard(const QList<Entry> &entries);

    QString errorString() const { return m_errorString; }

private:
    QString filePath(const QString &name) const;
    QString posterPath(int key) const;
    QString recordPath(int key) const;
    void removeTakenLocks();

    QString m_path;
    QString m_id;
    std::unique_ptr<QLockFile> m_lock;
    std::vector<std::unique_ptr<QLockFile>> m_takenLocks;
    QString m_errorString;
};
