#pragma once

#include "manifestentry.h"

#include <QList>
#include <QString>

class QIODevice;

// Reads an import manifest: UTF-8 text, one symbol a line with tab-separated fields
//   file  name  type  categories  tags  [description]
// where categories are separated by ';' (each a path such as "Safety/Hazard") and tags by ','.
// Empty lines and lines starting with '#' are skipped. A bad line stops the reading with an
// error that names the line.
class ManifestReader
{
public:
    static constexpr qint64 MaximumSize = 4 * 1024 * 1024;

    bool read(QIODevice *device);
    QList<ManifestEntry> entries() const { return m_entries; }
    QString errorString() const { return m_error; }

private:
    bool readLine(const QString &line, int lineNumber);
    bool fail(int lineNumber, const QString &reason);

    QList<ManifestEntry> m_entries;
    QString m_error;
};
