#pragma once

#include "manifestentry.h"

#include <artbank.h>

#include <QDir>
#include <QHash>
#include <QList>
#include <QString>

// Adds the symbols of a manifest to an open repository through the library's writing
// functions: missing categories and tags are created, a symbol imported before (same Guid,
// derived from its file name) is updated in place, every other one is created.
class Importer
{
public:
    Importer(pdrRepository *repository, const QDir &folder);

    bool import(const QList<ManifestEntry> &entries);
    int createdCount() const { return m_created; }
    int updatedCount() const { return m_updated; }
    QString errorString() const { return m_error; }

private:
    bool importEntry(const ManifestEntry &entry);
    int32_t categoryId(const QString &path);
    int32_t tagId(const QString &text);
    bool fail(const ManifestEntry &entry, const QString &reason);

    pdrRepository *m_repository;
    QDir m_folder;
    QHash<QString, int32_t> m_categoryIds;    // "parentId/name" -> id
    QHash<QByteArray, int32_t> m_resourceIds; // Guid -> id
    int m_created = 0;
    int m_updated = 0;
    QString m_error;
};
