#pragma once

#include <QString>

class QWidget;

// The program's shared open and save dialogs. Each starts in the directory last used for its
// first extension and remembers the directory of the file chosen.
namespace FileDialogs {

// Asks for an existing file. `extensions` holds one or more extensions separated by blanks;
// `description` names the file type ("Poster"). `path` gives the starting name or path and
// receives the choice. Returns false on cancel or when the chosen file does not exist (after
// saying so).
bool openFileDialog(QWidget *parent, QString *path, const QString &extensions,
                    const QString &description);

// Asks for a file name to save under; the extension is appended when the name lacks it.
bool saveFileDialog(QWidget *parent, QString *path, const QString &extension,
                    const QString &description);

} // namespace FileDialogs
