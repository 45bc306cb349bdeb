#include "instancechannel.h"

#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace InstanceChannel {

QString socketName()
{
    return QStringLiteral("TessalyInstance-%1").arg(::getuid());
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
