/*
 * Carries dragged clip-art resources and answers hasFormat only for formatName, by exact string
 * comparison.
 */
#include "resourcemodelmimedata.h"

const QString ResourceModelMimeData::formatName = QStringLiteral("application/tz-resourceitemlist");

ResourceModelMimeData::ResourceModelMimeData(const QList<Resource> &resources)
    : m_resources(resources)
{}

bool ResourceModelMimeData::hasFormat(const QString &mimeType) const
{
    return mimeType == formatName;
}
