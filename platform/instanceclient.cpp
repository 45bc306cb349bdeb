/*
 * Connects to the running instance's local socket, checks that the peer runs as the current user,
 * and writes the command line as one InstanceMessage. Before sending, the arguments are trimmed to
 * the message limits and a relative poster path is made absolute. forward blocks for up to
 * connectTimeoutMs to connect, then up to writeTimeoutMs in all for the bytes to leave.
 */
#include "platform/instanceclient.h"

#include "platform/instancechannel.h"
#include "platform/instancemessage.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

InstanceClient::InstanceClient(const QString &serverName)
    : m_serverName(serverName)
{}

InstanceClient::InstanceClient()
    : InstanceClient(InstanceChannel::socketName())
{}

bool InstanceClient::forward(const QStringList &arguments) const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName, QIODevice::ReadWrite);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    if (!InstanceChannel::isPeerCurrentUser(socket)) {
        socket.abort();
        return false;
    }
    const QStringList sent
        = InstanceMessage::withinLimits(withAbsolutePosterPath(arguments, QDir::current()));
    socket.write(InstanceMessage::encode(sent));
    socket.flush();
    // One deadline bounds the whole loop, so repeated partial writes cannot add up past
    // writeTimeoutMs. The loop also ends as soon as a wait fails.
    const QDeadlineTimer deadline(writeTimeoutMs);
    while (socket.bytesToWrite() > 0 && !deadline.hasExpired()
           && socket.waitForBytesWritten(int(deadline.remainingTime()))) {
    }
    socket.disconnectFromServer();
    return true;
}

QStringList InstanceClient::withAbsolutePosterPath(const QStringList &arguments,
                                                   const QDir &workingDirectory)
{
    QStringList result = arguments;
    if (result.size() > 1 && !result.at(1).isEmpty() && QDir::isRelativePath(result.at(1)))
        result[1] = workingDirectory.absoluteFilePath(result.at(1));
    return result;
}
