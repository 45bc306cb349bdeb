/*
 * Tests InstanceMessage's wire format. A message is a big-endian 32-bit argument count, then for
 * each argument a 32-bit length that counts a trailing zero byte, followed by the UTF-8 bytes and
 * that zero. decode reports Complete with the arguments, Incomplete with how many bytes it needs
 * in total, or Malformed; it returns arguments only when Complete. withinLimits cuts a command
 * line to a prefix that encodes within maxMessageBytes.
 */
#include "platform/instancemessage.h"

#include <QtEndian>
#include <QtTest>

using Status = InstanceMessage::Status;

namespace {

// Four big-endian bytes: field(2) is 00 00 00 02.
QByteArray field(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// One argument as it travels: its length including the zero byte, then the bytes.
QByteArray argument(const QByteArray &text)
{
    // argument("ab") is field(3) + "ab" + a zero byte, 7 bytes in all.
    return field(quint32(text.size() + 1)) + text + '\0';
}

} // namespace

class TestInstanceMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encodesTheWireLayout();
    void roundTrips_data();
    void roundTrips();
    void decodesFaultyInput_data();
    void decodesFaultyInput();
    void everyPrefixIsIncomplete();
    void keepsArgumentsWithinLimits();
};

void TestInstanceMessage::encodesTheWireLayout()
{
    // "Straße" goes out as UTF-8, so its ß takes two bytes inside the counted length.
    const QByteArray expected = field(2) + argument("/usr/bin/tessaly") + argument("Straße.tzf");
    QCOMPARE(InstanceMessage::encode({"/usr/bin/tessaly", QString::fromUtf8("Straße.tzf")}),
             expected);
}

void TestInstanceMessage::roundTrips_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no arguments") << QStringList();
    QTest::newRow("program only") << QStringList{"/usr/bin/tessaly"};
    QTest::newRow("poster file") << QStringList{"/usr/bin/tessaly", "/home/ann/a.tzf"};
    QTest::newRow("non-ASCII name")
        << QStringList{"/usr/bin/tessaly", QString::fromUtf8("/home/zoë/Plakát 東京.tzf")};
    QTest::newRow("empty argument") << QStringList{"/usr/bin/tessaly", ""};
    QTest::newRow("further arguments")
        << QStringList{"/usr/bin/tessaly", "/tmp/a.tzf", "--extra", "/tmp/b.tzf"};
    // maxArgumentBytes - 1 characters plus the zero make a length of exactly maxArgumentBytes, the
    // largest accepted; "length too long" below uses one more.
    QTest::newRow("longest argument")
        << QStringList{"tessaly", QString(InstanceMessage::maxArgumentBytes - 1, 'x')};
}

void TestInstanceMessage::roundTrips()
{
    QFETCH(QStringList, arguments);
    const InstanceMessage::Decoded decoded
        = InstanceMessage::decode(InstanceMessage::encode(arguments));
    QCOMPARE(decoded.status, Status::Complete);
    QCOMPARE(decoded.arguments, arguments);
}

void TestInstanceMessage::decodesFaultyInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Status>("status");
    QTest::addColumn<qsizetype>("bytesNeeded");

    const QByteArray oneArgument = field(1) + argument("/tmp/a.tzf");
    const QByteArray longest(InstanceMessage::maxArgumentBytes - 1, 'x');
    // A count of 5 with four longest arguments: each length is allowed, but a fifth of 16 pushes
    // the total past the limit.
    QByteArray fourLongest = field(5);
    for (int i = 0; i < 4; ++i)
        fourLongest += argument(longest);

    // bytesNeeded is the total prefix size decode must see to go on: 4 for the count, then 8 once
    // the count and part of the first length are there.
    QTest::newRow("empty") << QByteArray() << Status::Incomplete << qsizetype(4);
    QTest::newRow("part of the count") << field(1).left(3) << Status::Incomplete << qsizetype(4);
    QTest::newRow("part of a length")
        << field(1) + field(4).left(2) << Status::Incomplete << qsizetype(8);
    // Once the only length is known, the whole message size is needed.
    QTest::newRow("part of a text")
        << oneArgument.left(10) << Status::Incomplete << oneArgument.size();
    // Even the largest count waits only for the next length field, not for the largest possible
    // message.
    QTest::newRow("most arguments, none sent yet")
        << field(InstanceMessage::maxArguments) << Status::Incomplete << qsizetype(8);
    // Counts above maxArguments, including one that reads as negative, are rejected from the count
    // alone without waiting.
    QTest::newRow("count 0x7fffffff") << field(0x7fffffff) << Status::Malformed << qsizetype(0);
    QTest::newRow("negative count") << field(quint32(-1)) << Status::Malformed << qsizetype(0);
    QTest::newRow("one argument too many")
        << field(InstanceMessage::maxArguments + 1) << Status::Malformed << qsizetype(0);
    // A length of 0 cannot even hold the zero byte.
    QTest::newRow("length 0") << field(1) + field(0) << Status::Malformed << qsizetype(0);
    QTest::newRow("length too long") << field(1) + field(InstanceMessage::maxArgumentBytes + 1)
                                     << Status::Malformed << qsizetype(0);
    QTest::newRow("length 0xffffffff")
        << field(1) + field(0xffffffff) << Status::Malformed << qsizetype(0);
    QTest::newRow("texts too long together")
        << fourLongest + field(16) << Status::Malformed << qsizetype(0);
    // The last counted byte must be the zero byte, and no zero may come before it.
    QTest::newRow("missing zero") << field(1) + field(3) + "abc" << Status::Malformed
                                  << qsizetype(0);
    QTest::newRow("zero inside") << field(1) + field(4) + QByteArray("a\0b\0", 4)
                                 << Status::Malformed << qsizetype(0);
    // decode takes exactly one message; any extra byte, even a whole second message, makes it
    // Malformed.
    QTest::newRow("trailing garbage") << oneArgument + "junk" << Status::Malformed << qsizetype(0);
    QTest::newRow("second message behind the first")
        << oneArgument + oneArgument << Status::Malformed << qsizetype(0);
}

void TestInstanceMessage::decodesFaultyInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Status, status);
    QFETCH(qsizetype, bytesNeeded);
    const InstanceMessage::Decoded decoded = InstanceMessage::decode(bytes);
    QCOMPARE(decoded.status, status);
    // No status but Complete returns arguments.
    QVERIFY(decoded.arguments.isEmpty());
    if (status == Status::Incomplete)
        QCOMPARE(decoded.bytesNeeded, bytesNeeded);
}

// A receiver waits for more bytes on every cut of a good message, and is told how many to
// wait for without ever being asked to wait past the message's end.
void TestInstanceMessage::everyPrefixIsIncomplete()
{
    const QByteArray message
        = InstanceMessage::encode({"/usr/bin/tessaly", QString::fromUtf8("/tmp/é.tzf"), "x"});
    // Tries every cut from empty up to one byte short of the full message.
    for (qsizetype size = 0; size < message.size(); ++size) {
        const InstanceMessage::Decoded decoded = InstanceMessage::decode(message.left(size));
        QCOMPARE(decoded.status, Status::Incomplete);
        QVERIFY(decoded.bytesNeeded > size);
        QVERIFY(decoded.bytesNeeded <= message.size());
    }
}

// A command line beyond the receiver's limits still reaches it with the poster file.
void TestInstanceMessage::keepsArgumentsWithinLimits()
{
    QStringList arguments{"/usr/bin/tessaly", "/tmp/a.tzf"};
    // 100 arguments of 10000 characters go far past the message limit.
    for (int i = 0; i < 100; ++i)
        arguments.append(QString(10000, 'y'));
    const QStringList kept = InstanceMessage::withinLimits(arguments);
    QVERIFY(kept.size() >= 2);
    // The kept list is a leading part of the input, with at least the program and the file.
    QCOMPARE(kept, arguments.first(kept.size()));

    const QByteArray message = InstanceMessage::encode(kept);
    QVERIFY(message.size() <= InstanceMessage::maxMessageBytes);
    QCOMPARE(InstanceMessage::decode(message).status, Status::Complete);
}

QTEST_MAIN(TestInstanceMessage)
#include "tst_instancemessage.moc"
