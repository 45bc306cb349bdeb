/*
 * Checks single-instance startup by running the built program as real processes and reaching its
 * InstanceChannel local socket directly. initTestCase turns the splash screen off in the program's
 * own settings. startRunningInstance waits until the socket accepts connections, and
 * runForwardingStart runs a later start to its exit code. Each test kills the instance it started.
 */
#include "platform/instancechannel.h"

#include <QLocalSocket>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include <csignal>

// Starts the real program as separate processes: the first becomes the running instance, later
// ones hand over their command line and end.
class tst_Startup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void secondStartForwardsAndExits();
    void startAfterCrashBecomesRunningInstance();
    void hostileMessageLeavesInstanceResponsive();

private:
    static bool startRunningInstance(QProcess &process);
    static int runForwardingStart(const QStringList &arguments);
    static bool instanceAnswers();
};

void tst_Startup::initTestCase()
{
    // No New Poster dialog at start, so the running instance sits idle in its event loop.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brantwell"),
                       QStringLiteral("Tessaly"));
    // Written before any process starts, since each process reads it at launch. It goes into the
    // same user settings the program itself uses.
    settings.setValue(QStringLiteral("config/splashScreen"), false);
}

bool tst_Startup::instanceAnswers()
{
    QLocalSocket socket;
    socket.connectToServer(InstanceChannel::socketName());
    // Only the connection is tried, and nothing is sent. A connection within 200 ms counts as an
    // instance listening.
    return socket.waitForConnected(200);
}

bool tst_Startup::startRunningInstance(QProcess &process)
{
    process.setProgram(QStringLiteral(TESSALY_PROGRAM));
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    // Polls every 100 ms for up to 30 s. It gives up early if the process ends before it starts
    // listening.
    if (!process.waitForStarted(10000))
        return false;
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (instanceAnswers())
            return true;
        if (process.state() != QProcess::Running)
            return false;
        QTest::qWait(100);
    }
    return false;
}

int tst_Startup::runForwardingStart(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral(TESSALY_PROGRAM), arguments);
    // On timeout the process is killed and reaped, and -1 is returned so it can never match the
    // expected 0.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    // Only a normal exit reports the program's code; a crash also gives -1.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void tst_Startup::secondStartForwardsAndExits()
{
    QProcess running;
    QVERIFY(startRunningInstance(running));
    QCOMPARE(runForwardingStart({QStringLiteral("poster.tzf")}), 0);
    QCOMPARE(runForwardingStart({}), 0);
    QCOMPARE(running.state(), QProcess::Running);
    running.kill();
    running.waitForFinished();
}

void tst_Startup::startAfterCrashBecomesRunningInstance()
{
    QProcess crashed;
    QVERIFY(startRunningInstance(crashed));
    ::kill(pid_t(crashed.processId()), SIGKILL);
    QVERIFY(crashed.waitForFinished(10000));

    QProcess next;
    QVERIFY(startRunningInstance(next));
    QCOMPARE(runForwardingStart({}), 0);
    QCOMPARE(next.state(), QProcess::Running);
    next.kill();
    next.waitForFinished();
}

void tst_Startup::hostileMessageLeavesInstanceResponsive()
{
    QProcess running;
    QVERIFY(startRunningInstance(running));
    // Malformed bytes, each sent on its own connection before disconnecting. A normal forwarding
    // start must still succeed afterwards.
    const QList<QByteArray> hostileMessages{
        QByteArray::fromHex("7fffffff"),
        QByteArray::fromHex("00000002000000ff41"),
        QByteArray("\x13\x37garbage that is not a message", 32),
    };
    for (const QByteArray &message : hostileMessages) {
        QLocalSocket socket;
        socket.connectToServer(InstanceChannel::socketName());
        QVERIFY(socket.waitForConnected(2000));
        socket.write(message);
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
    }
    QCOMPARE(runForwardingStart({}), 0);
    QVERIFY(instanceAnswers());
    QCOMPARE(running.state(), QProcess::Running);
    running.kill();
    running.waitForFinished();
}

QTEST_MAIN(tst_Startup)
#include "tst_startup.moc"
