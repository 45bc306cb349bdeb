/*
 * Opens and verifies a repository file through the library, giving back either one open handle or
 * null; a handle that fails verification is closed first.
 */
#include "repositoryconnection.h"

#include <artbank.h>

#include <QFile>

pdrRepository *RepositoryConnection::openVerified(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    const QByteArray fileName = QFile::encodeName(path);
    pdrRepository *repository = nullptr;
    if (!pdrOpen(&repository, fileName.constData()))
        return nullptr;
    if (!pdrVerify(repository)) {
        pdrClose(repository);
        return nullptr;
    }
    return repository;
}
