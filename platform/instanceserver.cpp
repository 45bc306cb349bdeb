#include "platform/instanceserver.h"

#include "platform/instancechannel.h"
#include "platform/instancemessage.h"

#include <QLocalSocket>
#include <QTimer>

namespace {

// A live instance accepts at once, a stale socket file refuses at once; the bound only matters
// for an instance too busy to accept, which then still counts as answering.
constexpr int probeTimeoutMs = 500;

} // namespace

InstanceServer::InstanceServer(QObject *parent)
    : InstanceServer(InstanceChannel::socketName(), parent)
{}

InstanceServer::InstanceServer(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &InstanceServer::acceptConnections);
}

InstanceServer::~InstanceServer()
{
    // Connections still being read go first, while the state their signals use still exists.
    const QList<QLocalSocket *> sockets = m_connections.keys();
    for (QLocalSocket *socket : sockets)
        drop(socket);
    m_server.close();
}

bool InstanceServer::listen()
{
    if (m_server.isListening())
        return true;
    // Checked before binding too: listening with access options replaces whatever file is in
    // the way, which would take the name from a running instance.
    if (isAnswering())
        return false;
    if (listenOnce())
        return true;
    if (m_server.serverError() != QAbstractSocket::AddressInUseError || isAnswering())
        return false;
    QLocalServer::removeServer(m_name);
    return listenOnce();
}

bool InstanceServer::isListening() const
{
    return m_server.isListening();
}

QString InstanceServer::serverName() const
{
    return m_name;
}

QString InstanceServer::errorString() const
{
    return m_server.errorString();
}

void InstanceServer::setReadTimeout(std::chrono::milliseconds timeout)
{
    m_readTimeout = timeout;
}

bool InstanceServer::listenOnce()
{
    return m_server.listen(m_name);
}

bool InstanceServer::isAnswering() const
{
    QLocalSocket probe;
    probe.connectToServer(m_name);
    const bool answered = probe.waitForConnected(probeTimeoutMs);
    probe.abort();
    return answered;
}

void InstanceServer::acceptConnections()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        if (m_connections.size() >= maxPendingConnections
            || !InstanceChannel::isPeerCurrentUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        watch(socket);
    }
}

void InstanceServer::watch(QLocalSocket *socket)
{
    m_connections.insert(socket, 0);
    // Qt stops reading from the peer once this much is buffered, so a flood cannot grow it.
    socket->setReadBufferSize(InstanceMessage::maxMessageBytes + 1);

    auto *timeout = new QTimer(socket);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, this, [this, socket] { drop(socket); });
    timeout->start(m_readTimeout);

    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
        // Whatever arrived before the peer closed is read first.
        readMessage(socket);
        drop(socket);
    });
    // Bytes may have arrived before the signals were connected.
    readMessage(socket);
}

void InstanceServer::readMessage(QLocalSocket *socket)
{
    const auto connection = m_connections.find(socket);
    if (connection == m_connections.end())
        return;
    const qint64 available = socket->bytesAvailable();
    // Decoding again only once a whole further field has arrived keeps a peer that trickles
    // its bytes from making the receiver decode the same prefix over and over.
    if (available < connection.value())
        return;
    const QByteArray bytes = socket->peek(qMin(available, InstanceMessage::maxMessageBytes + 1));
    const InstanceMessage::Decoded message = InstanceMessage::decode(bytes);
    if (message.status == InstanceMessage::Status::Incomplete) {
        connection.value() = message.bytesNeeded;
        return;
    }
    drop(socket);
    if (message.status == InstanceMessage::Status::Complete && message.arguments.size() > 1)
        Q_EMIT posterFileRequested(message.arguments.at(1));
}

void InstanceServer::drop(QLocalSocket *socket)
{
    if (!m_connections.remove(socket))
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}
