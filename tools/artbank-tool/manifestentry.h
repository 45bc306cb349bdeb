#pragma once

#include <QString>
#include <QStringList>

// One symbol of an import manifest.
struct ManifestEntry
{
    QString file; // SVG file, relative to the manifest's folder
    QString name;
    int type = 1;           // resource type id, 1 to 3
    QStringList categories; // each a path of category names separated by '/'
    QStringList tags;
    QString description; // empty when the symbol has none
    int line = 0;        // where the entry stands in the manifest
};
