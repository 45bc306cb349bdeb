/*
 * Carries palette builder pointers through a drag and answers hasFormat only for formatName, by
 * exact string comparison.
 */
#include "pathitembuildermimedata.h"

const QString PathItemBuilderMimeData::formatName = QStringLiteral("application/pf-stockitemlist");

PathItemBuilderMimeData::PathItemBuilderMimeData(const QList<const ItemBuilder *> &builders)
    : m_builders(builders)
{}

bool PathItemBuilderMimeData::hasFormat(const QString &mimeType) const
{
    return mimeType == formatName;
}
