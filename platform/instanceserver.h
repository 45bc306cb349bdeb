#pragma once

#include <QHash>
#include <QLocalServer>
#include <QObject>
#include <QString>

#include <chrono>

class QLocalSocket;

// The running instance's end of the instance channel. It listens under the per-user name, only
// the user may connect, and each connection carries one InstanceMessage. Connections are read
// as their bytes arrive, so a slow or hostile peer never holds up the window: a connection that
// sends more than a message may hold, sends something malformed or stays unfinished past the
// read timeout is dropped without any action.
class InstanceServer : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultReadTimeout{5000};
    // Further connections are refused while this many are being read, so that opening many
    // connections cannot exhaust memory.
    static constexpr int maxPendingConnections = 16;

    explicit InstanceServer(QObject *parent = nullptr);
    explicit InstanceServer(const QString &name, QObject *parent = nullptr);
    ~InstanceServer() override;

    // Claims the name. A socket file left behind by a crashed instance is removed first, but
    // only when nothing answers on it; a live instance is never displaced.
    bool listen();
    bool isListening() const;
    QString serverName() const;
    QString errorString() const;

    void setReadTimeout(std::chrono::milliseconds timeout);

Q_SIGNALS:
    // A later start named a poster file (its argument 1).
    void posterFileRequested(const QString &path);

private:
    bool listenOnce();
    bool isAnswering() const;
    void acceptConnections();
    void watch(QLocalSocket *socket);
    void readMessage(QLocalSocket *socket);
    void drop(QLocalSocket *socket);

    QString m_name;
    QLocalServer m_server;
    // Each connection being read, with the bytes it must hold before decoding is worth retrying.
    QHash<QLocalSocket *, qsizetype> m_connections;
    std::chrono::milliseconds m_readTimeout = defaultReadTimeout;
};
