/*
 * Wraps the platform open and save dialogs with the program's titles and type filters. Each dialog
 * starts in the folder that Config remembers for the extension, and the folder of the chosen file
 * is written back to Config.
 */
#include "app/filedialogs.h"

#include "app/config.h"

#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace FileDialogs {

// Translations of these dialogs use the context "FileDialogs".
static QString tr(const char *text)
{
    return QCoreApplication::translate("FileDialogs", text);
}

// The dialog starts in the remembered directory at a bare name, at a path that has a folder,
// or in the directory alone.
static QString startingPath(const QString &path, const QString &extension)
{
    // Any "/" means the caller gave a folder, so the path is used as it is. A bare name "logo"
    // with the remembered folder "/home/u/posters" gives "/home/u/posters/logo".
    if (path.contains(QLatin1Char('/')))
        return path;
    const QString directory = Config::instance().directoryFor(extension);
    return path.isEmpty() ? directory : QDir(directory).filePath(path);
}

static void rememberDirectory(const QString &chosenPath, const QString &extension)
{
    // A new folder is stored only when it differs, compared as QDir values rather than as raw
    // text.
    const QString directory = QFileInfo(chosenPath).absolutePath();
    Config &config = Config::instance();
    if (QDir(directory) != QDir(config.directoryFor(extension)))
        config.setDirectoryFor(extension, directory);
}

bool openFileDialog(QWidget *parent, QString *path, const QString &extensions,
                    const QString &description)
{
    // Blank-separated extensions: "tzf png" gives the filter "Poster Files (*.tzf *.png)". Only
    // the first one keys the remembered folder.
    const QStringList extensionList = extensions.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString firstExtension = extensionList.value(0);
    const QString title = tr("Open %1 File").arg(description);
    const QString filter
        = tr("%1 Files (%2)")
              .arg(description, QStringLiteral("*.") + extensionList.join(QStringLiteral(" *.")));
    const QString chosen
        = Dialogs::openFileName(parent, title, startingPath(*path, firstExtension), filter);
    if (chosen.isEmpty())
        return false;
    // The folder is remembered even when the chosen file turns out not to exist.
    rememberDirectory(chosen, firstExtension);
    if (!QFileInfo::exists(chosen)) {
        Dialogs::critical(parent, title, tr("File '%1' not found.").arg(chosen));
        return false;
    }
    *path = chosen;
    return true;
}

bool saveFileDialog(QWidget *parent, QString *path, const QString &extension,
                    const QString &description)
{
    const QString title = tr("Save %1 File").arg(description);
    const QString filter = tr("%1 Files (*.%2)").arg(description, extension);
    QString chosen = Dialogs::saveFileName(parent, title, startingPath(*path, extension), filter);
    if (chosen.isEmpty())
        return false;
    rememberDirectory(chosen, extension);
    // Only a name that ends in the extension has it; "a.tzf.old" still gets ".tzf".
    if (!chosen.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
        chosen += QLatin1Char('.') + extension;
    *path = chosen;
    return true;
}

} // namespace FileDialogs
