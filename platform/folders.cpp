#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef TESSALY_INSTALLED_DATA_DIR
// These fallbacks apply when the build does not define the paths. An empty TESSALY_BUILD_DIR turns
// off the build-tree check in programDataFolder.
#define TESSALY_INSTALLED_DATA_DIR "/usr/local/share/tessaly"
#endif
#ifndef TESSALY_BUILD_DATA_DIR
#define TESSALY_BUILD_DATA_DIR ""
#endif
#ifndef TESSALY_BUILD_DIR
#define TESSALY_BUILD_DIR ""
#endif

namespace Folders {

static QString withSeparator(const QString &folder)
{
    // cleanPath drops any trailing slash, so exactly one separator is appended, e.g.
    // "/opt/x//data/" becomes "/opt/x/data/", with native separators on Windows.
    return QDir::toNativeSeparators(QDir::cleanPath(folder) + QLatin1Char('/'));
}

static QString underEnvironment(const char *variable)
{
    const QString root = qEnvironmentVariable(variable);
    // An unset or empty variable gives an empty text, which tells callers to use their fallback
    // folder.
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
    return fromEnvironment.isEmpty() ? programDataFolder() : fromEnvironment;
}

QString programDataFolder()
{
    // A program started from the build tree uses the build's data folder, so the starter
    // repository and the help are found before anything is installed.
    const QString buildDirectory = QStringLiteral(TESSALY_BUILD_DIR);
    // applicationDirPath needs an application object, so without one the installed folder is used.
    // The added '/' stops a sibling folder such as "/src/build2" from matching "/src/build".
    if (!buildDirectory.isEmpty() && QCoreApplication::instance()
        && QCoreApplication::applicationDirPath().startsWith(buildDirectory + QLatin1Char('/'))) {
        return withSeparator(QStringLiteral(TESSALY_BUILD_DATA_DIR));
    }
    return withSeparator(QStringLiteral(TESSALY_INSTALLED_DATA_DIR));
}

} // namespace Folders
