#pragma once

#include "document/file/posteroptions.h"
#include "recovery/recoveryrecord.h"

#include <QCoreApplication>
#include <QList>
#include <QLockFile>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class Scene;

// The folder where running programs keep copies of their modified posters, so a crash costs at
// most the work since the last copy. Each program claims the folder under an id of its own and
// holds a lock file while it runs; its copies are "<id>-<key>.tzf", each with a record
// "<id>-<key>.json". Copies whose program no longer holds its lock were left by a crash and can
// be taken over; those of a running program are never touched.
//
// Copies can be written on a thread of the folder's own, so that the disk (and its flush) never
// holds up the user: only turning the poster into bytes, which must happen where its items
// live, is left to the caller. Removing a copy, or releasing the folder, first drops the copies
// still queued and waits for the one being written, so nothing written late outlives them.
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

    // Writes a copy of the poster, with the options a save would store, under `key` (any number
    // unique among this program's posters), replacing the earlier copy only once the new one is
    // whole.
    bool write(int key, Scene *scene, const RecoveryRecord &record,
               const PosterOptions &options = PosterOptions());
    // As write(), but the files are written on the folder's thread, copies one after another;
    // a copy queued for a key replaces one for that key still waiting. False when the poster
    // could not be turned into bytes or the folder not claimed. A copy that fails to be written
    // leaves the earlier one, and its message in backgroundErrorString().
    bool writeInBackground(int key, Scene *scene, const RecoveryRecord &record,
                           const PosterOptions &options = PosterOptions());
    // Waits until every copy queued has been written or has failed.
    void waitForWrites();
    QString backgroundErrorString() const;
    // Called on the folder's thread before each copy is written there; tests hold a copy in
    // flight with it.
    void setBeforeBackgroundWrite(std::function<void(int key)> hook);

    // Removes the copy under `key`, one queued or being written included.
    void remove(int key);
    // Removes every copy of this program, queued and being written included, and its lock, as a
    // normal exit does.
    void release();

    // The copies left by programs that are no longer running, oldest first. Their locks are
    // taken, so no other program offers them too, until discard() or release().
    QList<Entry> takeOrphans();
    // Deletes copies taken over, with the locks of programs that left nothing else.
    void discard(const QList<Entry> &entries);

    QString errorString() const { return m_errorString; }

private:
    struct Copy
    {
        int key = 0;
        QByteArray poster;
        QByteArray record;
    };

    static std::optional<QByteArray> posterBytes(Scene *scene, const PosterOptions &options,
                                                 QString *errorString);
    bool writeFiles(const Copy &copy, QString *errorString) const;
    void writeQueuedCopies();
    // Drops the queued copies `drop` chooses and waits for the copy being written.
    void settleWrites(const std::function<bool(const Copy &)> &drop);
    QString filePath(const QString &name) const;
    QString posterPath(int key) const;
    QString recordPath(int key) const;
    void removeTakenLocks();

    QString m_path;
    QString m_id;
    std::unique_ptr<QLockFile> m_lock;
    std::vector<std::unique_ptr<QLockFile>> m_takenLocks;
    QString m_errorString;

    // Shared with the folder's thread, under the mutex.
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Copy> m_queue;
    bool m_writing = false;
    bool m_stopping = false;
    QString m_backgroundErrorString;
    std::function<void(int)> m_beforeBackgroundWrite;
    std::thread m_thread;
};
