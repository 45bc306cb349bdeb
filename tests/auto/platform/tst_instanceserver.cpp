/*
 * Tests InstanceServer and InstanceClient over a local socket named
 * $XDG_RUNTIME_DIR/TessalyInstance-<uid>. For each complete message the server emits
 * posterFileRequested with the second argument, and a relative name arrives made absolute against
 * the sender's working directory. A message naming no file emits nothing. Peers that send bad or
 * too many bytes are dropped at once; peers that send too little stay until the read timeout. A
 * helper process stands in for a running instance elsewhere, including one that was killed.
 */
#include "platform/instanceclient.h"
#include "platform/instancemessage.h"
#include "platform/instanceserver.h"

#include <QLocalSocket>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Used only as the first argument, which never appears in posterFileRequested.
const QString program = QStringLiteral("/usr/bin/tessaly");

QByteArray field(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// Sends a message that names a file nobody else sends, and waits until the server has acted on
// it: everything sent before has then been handled too.
void sendMarker(QSignalSpy &spy)
{
    // No test row sends this name; once it arrives, everything sent before has been handled.
    const QString marker = QStringLiteral("/marker.tzf");
    QVERIFY(InstanceClient().forward({program, marker}));
    QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty() && spy.last().at(0).toString() == marker, 2000);
    // Removing the marker leaves the spy with only the requests the test sent itself.
    spy.removeLast();
}

// Starts the helper program as the running instance of another process.
bool startHelper(QProcess &helper, const QString &workingDirectory = QString())
{
    // INSTANCE_SERVER_HELPER gives the helper's path at build time.
    helper.setProgram(QStringLiteral(INSTANCE_SERVER_HELPER));
    helper.setWorkingDirectory(workingDirectory);
    // Errors go to the test's stderr, so the helper's stdout carries only its report lines.
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start();
    if (!helper.waitForStarted(5000))
        return false;
    // Waits up to 10 seconds per read until a whole line is there.
    while (!helper.canReadLine()) {
        if (!helper.waitForReadyRead(10000))
            return false;
    }
    // The helper prints "listening" only after listen() succeeded; otherwise it prints the error
    // and exits.
    return helper.readLine().trimmed() == "listening";
}

void stopHelper(QProcess &helper)
{
    // On Unix kill() sends SIGKILL, so the helper cannot remove its socket file.
    helper.kill();
    helper.waitForFinished(5000);
}

} // namespace

class TestInstanceServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listensUnderThePerUserName();
    void receivesThePosterFile_data();
    void receivesThePosterFile();
    void hostilePeersAreDropped_data();
    void hostilePeersAreDropped();
    void stalledPeersAreDroppedAfterTheTimeout();
    void forwardsToAnotherProcess();
    void takesOverTheNameOfACrashedInstance();
};

void TestInstanceServer::listensUnderThePerUserName()
{
    InstanceServer server;
    QVERIFY(!server.isListening());
    QVERIFY2(server.listen(), qPrintable(server.errorString()));
    QVERIFY(server.isListening());
    QCOMPARE(server.serverName(), qEnvironmentVariable("XDG_RUNTIME_DIR")
                                      + QStringLiteral("/TessalyInstance-%1").arg(::getuid()));
    QVERIFY(QFileInfo::exists(server.serverName()));

    // A second server must not take the name from the first one.
    InstanceServer second;
    // A second server cannot take the name while the first lives, and the marker shows the first
    // still serves.
    QVERIFY(!second.listen());
    QVERIFY(!second.isListening());
    QSignalSpy spy(&server, &InstanceServer::posterFileRequested);
    sendMarker(spy);
}

void TestInstanceServer::receivesThePosterFile_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("requested");

    QTest::newRow("no file") << QStringList{program} << QStringList();
    QTest::newRow("no arguments at all") << QStringList() << QStringList();
    QTest::newRow("absolute file")
        << QStringList{program, "/home/ann/a.tzf"} << QStringList{"/home/ann/a.tzf"};
    QTest::newRow("non-ASCII file")
        << QStringList{program, QString::fromUtf8("/home/zoë/Plakát 東京.tzf")}
        << QStringList{QString::fromUtf8("/home/zoë/Plakát 東京.tzf")};
    // In the same process the sender's working directory is the test's.
    QTest::newRow("relative file")
        << QStringList{program, "posters/b.tzf"}
        << QStringList{QDir::current().absoluteFilePath("posters/b.tzf")};
    // Only the second argument counts; later ones are dropped.
    QTest::newRow("further arguments ignored")
        << QStringList{program, "/tmp/a.tzf", "/tmp/b.tzf", "--x"} << QStringList{"/tmp/a.tzf"};
}

void TestInstanceServer::receivesThePosterFile()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, requested);
    InstanceServer server;
    QVERIFY(server.listen());
    QSignalSpy spy(&server, &InstanceServer::posterFileRequested);

    QVERIFY(InstanceClient().forward(arguments));
    sendMarker(spy);

    QStringList paths;
    for (const QList<QVariant> &signal : spy)
        paths.append(signal.at(0).toString());
    QCOMPARE(paths, requested);
}

void TestInstanceServer::hostilePeersAreDropped_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("closeAfterSending");
    QTest::addColumn<bool>("droppedAtOnce");

    // A fixed seed makes the garbage the same on every run.
    QByteArray garbage(4096, '\0');
    QRandomGenerator random(7);
    for (char &byte : garbage)
        byte = char(random.bounded(256));
    // Random bytes make a count of at most 64 once in four times; this seed must not.
    QVERIFY(qFromBigEndian<qint32>(garbage.constData()) < 0
            || qFromBigEndian<qint32>(garbage.constData()) > InstanceMessage::maxArguments);

    const QByteArray good = InstanceMessage::encode({program, "/tmp/hostile.tzf"});
    // droppedAtOnce is true where the bytes are malformed or the peer closes. It is false where
    // the bytes so far are only incomplete, so the peer stays connected until the read timeout,
    // which is longer than this test.
    QTest::newRow("huge count, then silence") << field(0x7fffffff) << false << true;
    QTest::newRow("random garbage") << garbage << false << true;
    // Its first four bytes already give a count far beyond maxArguments.
    QTest::newRow("flood") << QByteArray(4 << 20, '\1') << false << true;
    QTest::newRow("message with trailing bytes") << good + "more" << false << true;
    QTest::newRow("truncated, then close") << good.left(good.size() - 3) << true << true;
    QTest::newRow("connects and never sends") << QByteArray() << false << false;
    QTest::newRow("length announced, text never sent")
        << field(2) + field(InstanceMessage::maxArgumentBytes) << false << false;
}

// A hostile or broken peer is dropped without any action, and while it is connected the
// server goes on reading other connections.
void TestInstanceServer::hostilePeersAreDropped()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, closeAfterSending);
    QFETCH(bool, droppedAtOnce);
    InstanceServer server;
    QVERIFY(server.listen());
    QSignalSpy spy(&server, &InstanceServer::posterFileRequested);

    QLocalSocket peer;
    peer.connectToServer(server.serverName());
    QVERIFY(peer.waitForConnected(1000));
    peer.write(bytes);
    if (closeAfterSending)
        peer.disconnectFromServer();

    // The marker comes over another connection while the peer is still connected, showing the
    // server is not stuck on it.
    sendMarker(spy);
    QVERIFY(spy.isEmpty());
    if (droppedAtOnce)
        QTRY_COMPARE_WITH_TIMEOUT(peer.state(), QLocalSocket::UnconnectedState, 2000);
    else
        QCOMPARE(peer.state(), QLocalSocket::ConnectedState);
    QVERIFY(server.isListening());
    sendMarker(spy);
}

void TestInstanceServer::stalledPeersAreDroppedAfterTheTimeout()
{
    InstanceServer server;
    // A 300 ms timeout drops both peers well within the 3-second waits below.
    server.setReadTimeout(300ms);
    QVERIFY(server.listen());
    QSignalSpy spy(&server, &InstanceServer::posterFileRequested);

    QLocalSocket silent;
    QLocalSocket halfway;
    for (QLocalSocket *peer : {&silent, &halfway}) {
        peer->connectToServer(server.serverName());
        QVERIFY(peer->waitForConnected(1000));
    }
    // Twelve bytes hold the count, the first length and four bytes of text, so the message is
    // incomplete.
    halfway.write(InstanceMessage::encode({program, "/tmp/late.tzf"}).left(12));

    QTRY_COMPARE_WITH_TIMEOUT(silent.state(), QLocalSocket::UnconnectedState, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(halfway.state(), QLocalSocket::UnconnectedState, 3000);
    sendMarker(spy);
    QVERIFY(spy.isEmpty());
}

// The running instance has a working directory of its own: a relative file name reaches it
// made absolute against the sender's.
void TestInstanceServer::forwardsToAnotherProcess()
{
    // The helper runs in a temporary directory, so its working directory differs from the test's.
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    QProcess helper;
    QVERIFY(startHelper(helper, elsewhere.path()));

    const QString name = QString::fromUtf8("Plakát.tzf");
    QVERIFY(InstanceClient().forward({program, name}));
    QTRY_VERIFY_WITH_TIMEOUT(helper.canReadLine(), 5000);
    // The name is resolved against the test's directory, not the helper's.
    QCOMPARE(QString::fromLocal8Bit(helper.readLine().trimmed()),
             "requested " + QDir::current().absoluteFilePath(name));
    stopHelper(helper);
}

void TestInstanceServer::takesOverTheNameOfACrashedInstance()
{
    QProcess helper;
    // While the helper holds the name, a server here cannot listen; the scope ends that server
    // before the helper is killed.
    QVERIFY(startHelper(helper));
    {
        InstanceServer server;
        QVERIFY(!server.listen());
    }
    // SIGKILL leaves the socket file behind, as a crash would.
    stopHelper(helper);
    // CrashExit confirms the helper was killed, not stopped cleanly.
    QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
    // The socket file is left behind, but nobody listens on it, so forwarding fails.
    QVERIFY(!InstanceClient().forward({program}));

    InstanceServer server;
    // A new server must take over the stale name.
    QVERIFY2(server.listen(), qPrintable(server.errorString()));
    QSignalSpy spy(&server, &InstanceServer::posterFileRequested);
    sendMarker(spy);
}

QTEST_MAIN(TestInstanceServer)
#include "tst_instanceserver.moc"
