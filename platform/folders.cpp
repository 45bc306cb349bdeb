#include "folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef TESSALY_INSTALLED_DATA_DIR
#define TESSALY_INSTALLED_DATA_DIR "/usr/local/share/tessaly"
#endif
#ifndef TESSALY_BUILD_DATA_DIR
#define TESSALY_BUILD_DATA_DIR ""
#endif

namespace Folders {

static QString withSeparator(const QString &folder)
{
    return QDir::toNativeSeparators(QDir::cleanPath(folder) + QLatin1Char('/'));
}

static QString underEnvironment(const char *variable)
{
    const QString root = qEnvironmentVariable(variable);
    if (root.isEmpty())
        return {};
    return withSeparator(root + QStringLiteral("/Brantwell/Tessaly"));
}

QString userFolder()
{
    const QString fromEnvironment = underEnvironment("APPDATA");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return withSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                         + QStringLiteral("/Brantwell/Tessaly"));
}

QString allUsersFolder()
{
    const QString fromEnvironment = underEnvironment("ALLUSERSPROFILE");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // A program started from the build tree uses the build's data folder, so the starter
    // repository is found before anything is installed.
    const QString buildData = QStringLiteral(TESSALY_BUILD_DATA_DIR);
    if (!buildData.isEmpty() && QCoreApplication::instance()
        && QCoreApplication::applicationDirPath().startsWith(
            QFileInfo(buildData).absolutePath())) {
        return withSeparator(buildData);
    }
    return withSeparator(QStringLiteral(TESSALY_INSTALLED_DATA_DIR));
}

} // namespace Folders
