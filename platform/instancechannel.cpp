#include "platform/instancechannel.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/socket.h>
#include <unistd.h>

namespace InstanceChannel {

QString socketName()
{
    const QString name = QStringLiteral("TessalyInstance-%1").arg(::getuid());
    // The user's runtime folder is private to the user, unlike the shared temporary folder
    // where Qt would put a bare name and where anyone could occupy it first.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

bool isPeerCurrentUser(const QLocalSocket &socket)
{
    const qintptr descriptor = socket.socketDescriptor();
    if (descriptor < 0)
        return false;
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::getuid();
}

} // namespace InstanceChannel
