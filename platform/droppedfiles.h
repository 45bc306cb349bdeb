#pragma once

#include <QString>

class QMimeData;

// File names dropped from a file manager arrive as a list of URLs (text/uri-list).
namespace DroppedFiles {

// The first local file of the drop, or an empty text when it holds none.
QString firstLocalFile(const QMimeData *mimeData);

} // namespace DroppedFiles
