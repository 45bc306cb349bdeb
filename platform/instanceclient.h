#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

// The sending end of the instance channel: a later start hands its command line to the running
// instance of the same user.
class InstanceClient
{
public:
    static constexpr int connectTimeoutMs = 500;
    // The running instance drops a connection it could not read within its own read timeout,
    // so waiting longer for the bytes to go out would gain nothing.
    static constexpr int writeTimeoutMs = 5000;

    explicit InstanceClient(const QString &serverName);
    InstanceClient();

    // Sends the arguments (argument 0 the program path, argument 1 the poster file when
    // present) to the running instance. Returns whether a running instance was reached; once
    // it was, a failed write still counts, as the message then is simply lost.
    bool forward(const QStringList &arguments) const;

    // The running instance has a working directory of its own, so a relative poster file name
    // is made absolute against the sender's.
    static QStringList withAbsolutePosterPath(const QStringList &arguments,
                                              const QDir &workingDirectory);

private:
    QString m_serverName;
};
