#pragma once

#include <QString>

struct pdrRepository;

// Opens repository files for the browsers and their workers.
class RepositoryConnection
{
public:
    // Opens the file and checks its schema; null when either fails, with nothing left open.
    // The path is passed to the library as a file name, so any folder name works.
    static pdrRepository *openVerified(const QString &path);
};
