#pragma once

#include <QString>

// Where Tessaly keeps its files. APPDATA and ALLUSERSPROFILE take precedence when set, as they
// name the folders that settings and repositories from other installations use; otherwise the
// XDG data folder and the installed data folder are used. Both folders end in a separator.
namespace Folders {

// The user's own folder: $APPDATA/Brantwell/Tessaly/ or $XDG_DATA_HOME/Brantwell/Tessaly/.
QString userFolder();

// The folder shared by all users: $ALLUSERSPROFILE/Brantwell/Tessaly/, else the program's
// installed data folder (the build's own data folder when running from the build tree).
QString allUsersFolder();

// The program's own read-only data: the help collection and the starter repository. It is the
// installed data folder, or the build's data folder when running from the build tree.
QString programDataFolder();

} // namespace Folders
