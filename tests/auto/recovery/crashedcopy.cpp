/*
 * Fakes what a crashed program leaves behind. A RecoveryFolder writes the poster and record under
 * its own id, and both files are copied to names under the given instance and key. The writer is
 * then released so its own files go, and a lock naming an impossible process on this host is
 * written.
 */
#include "crashedcopy.h"

#include "recovery/recoveryfolder.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

QString leaveCrashedCopy(const QString &folder, const QString &instance, int key, Scene *scene,
                         const RecoveryRecord &record)
{
    RecoveryFolder writer(folder);
    if (!writer.write(key, scene, record))
        return QString();
    const QDir dir(folder);
    const QString from = QStringLiteral("%1-%2").arg(writer.instanceId()).arg(key);
    const QString to = QStringLiteral("%1-%2").arg(instance).arg(key);
    for (const char *suffix : {".tzf", ".json"}) {
        // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
        QFile::remove(dir.filePath(to + QLatin1String(suffix)));
        QFile::copy(dir.filePath(from + QLatin1String(suffix)),
                    dir.filePath(to + QLatin1String(suffix)));
    }
    writer.release();
    // Process ids stay below 2^22 on Linux.
    QFile lock(dir.filePath(instance + QStringLiteral(".lock")));
    if (lock.open(QIODevice::WriteOnly)) {
        lock.write("999999999\ntessaly\n" + QSysInfo::machineHostName().toUtf8() + '\n');
    }
    return dir.filePath(to + QStringLiteral(".tzf"));
}
