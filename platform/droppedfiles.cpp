/*
 * Scans the dropped URLs in order and returns the local path of the first one that is a local
 * file, skipping remote URLs; null data, no URLs or no local file give an empty text.
 */
#include "platform/droppedfiles.h"

#include <QMimeData>
#include <QUrl>

namespace DroppedFiles {

QString firstLocalFile(const QMimeData *mimeData)
{
    if (!mimeData || !mimeData->hasUrls())
        return {};
    for (const QUrl &url : mimeData->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}

} // namespace DroppedFiles
