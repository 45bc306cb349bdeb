#pragma once

#include <QString>

// Makes a new, empty repository file: the six tables, the indexes that browsing and search use,
// and the resource types. The library itself never creates a repository; this is where they
// come from.
class RepositorySchema
{
public:
    enum class FullText { Fts5, Fts4 };

    // Fails, and leaves any existing file alone, when the path already exists.
    static bool create(const QString &path, FullText fullText, QString *error);
};
