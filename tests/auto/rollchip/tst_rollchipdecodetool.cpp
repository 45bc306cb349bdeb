/*
 * Runs the decode command-line tool as a child process and checks what it prints. run starts the
 * executable whose path is fixed when the test is built, waits for it, and returns its exit code,
 * standard output and standard error together. table checks chosen lines of the text table, json
 * parses the output of --json, and refusesBadInput checks exit codes and error messages for input
 * the tool rejects. Each test slot starts a fresh process, so no state carries over between rows.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

class tst_RollchipDecodeTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void table_data();
    void table();
    void json();
    void refusesBadInput_data();
    void refusesBadInput();

private:
    // Result of one tool run; an exitCode of -1 with empty buffers is what run returns when the
    // process did not finish.
    struct Run
    {
        int exitCode = -1;
        QByteArray out;
        QByteArray error;
    };
    static Run run(const QStringList &arguments);
};

tst_RollchipDecodeTool::Run tst_RollchipDecodeTool::run(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(ROLLCHIP_DECODE_PATH), arguments);
    // waitForFinished also returns false when the process cannot be started, so a missing binary
    // or a hang longer than 30 seconds gives the default Run and the exit-code comparison fails.
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

void tst_RollchipDecodeTool::table_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Each entry must equal one whole output line, column padding included; a row lists only the
    // lines it cares about, not the full table.
    QTest::addColumn<QStringList>("lines");

    // Version 1, a 3 inch roll of yellow premium vinyl, 100 feet, continuous solid.
    QTest::newRow("continuous solid")
        << QStringList{QStringLiteral("00000C8020820031")}
        << QStringList{"Roll width, whole inches                     3",
                       "Roll length, feet                          100",
                       "Colour                                       8  Yellow",
                       "Label format                                 1  Continuous solid",
                       "Material                                     1  Premium vinyl",
                       "Continuous                                   1  yes",
                       "Ribbon                                          Petro",
                       "Driver setting                                  Default"};
    // Same tag as the row above; only the battery state differs, which moves the driver setting
    // from Default to Intermediate.
    QTest::newRow("low battery")
        << QStringList{QStringLiteral("--battery"), QStringLiteral("1"),
                       QStringLiteral("00000C8020820031")}
        << QStringList{"Battery state                                1",
                       "Driver setting                                  Intermediate"};
    // The ribbon name contains a space, so it is passed as a single argument and must reach the
    // tool unsplit.
    QTest::newRow("striped with a secondary colour")
        << QStringList{QStringLiteral("--ribbon"), QStringLiteral("Prem Color"),
                       QStringLiteral("500992C221004021")}
        << QStringList{"Secondary colour                             3  Red",
                       "Secondary colour width, whole inches         1",
                       "Secondary colour width, fraction             8",
                       "Slit                                         2",
                       "Driver setting                                  Default"};
    // Header FD4: the shock bit and a tag length of 506; the 4 also starts the tag as a 0.
    QTest::newRow("trim text")
        << QStringList{QStringLiteral("FD40000C8020820031")}
        << QStringList{"Trim text                                       FD40000C8020820031",
                       "Shock warning                                1",
                       "Tag length                                 506",
                       "Colour                                       8  Yellow"};
}

void tst_RollchipDecodeTool::table()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, lines);

    const Run result = run(arguments);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.error, QByteArray());
    // contains below compares whole strings, so each expected line must match a split line
    // exactly; any trailing character on a line would stop it matching.
    const QStringList output = QString::fromLatin1(result.out).split(QLatin1Char('\n'));
    for (const QString &line : lines)
        QVERIFY2(output.contains(line), qPrintable(line));
    // The library's trace lines stay out of the table.
    QVERIFY(!result.out.contains("rcvBuf"));
    // Catches getter trace output such as "getColor: <8>", which has no rcvBuf in it.
    QVERIFY(!result.out.contains(": <"));
}

void tst_RollchipDecodeTool::json()
{
    const Run result = run({QStringLiteral("--json"), QStringLiteral("--ribbon"),
                            QStringLiteral("Prem Black"), QStringLiteral("00000C8020820031")});
    QCOMPARE(result.exitCode, 0);
    QJsonParseError error;
    // object() of a document that failed to parse is empty, so the parse error is checked before
    // any field is trusted.
    const QJsonObject json = QJsonDocument::fromJson(result.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(json.value("kind").toString(), QStringLiteral("tag"));
    QCOMPARE(json.value("driverSetting").toString(), QStringLiteral("Default"));
    QCOMPARE(json.value("ribbon").toString(), QStringLiteral("Prem Black"));
    QCOMPARE(json.value("crc").toObject().value("stored").toInt(), 0);
    const QJsonArray fields = json.value("fields").toArray();
    // The field list has a fixed order: index 4 is the colour, carrying both its code 8 and its
    // name.
    QCOMPARE(fields.size(), 14);
    QCOMPARE(fields.at(4).toObject().value("key").toString(), QStringLiteral("color"));
    QCOMPARE(fields.at(4).toObject().value("value").toInt(), 8);
    QCOMPARE(fields.at(4).toObject().value("name").toString(), QStringLiteral("Yellow"));
}

void tst_RollchipDecodeTool::refusesBadInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");

    // Exit code 2 is used in these rows for arguments that cannot be parsed at all (no text, a
    // battery that is not a number), 1 for values that parse but are refused.
    QTest::newRow("no text") << QStringList() << 2 << QByteArray("exactly one");
    QTest::newRow("wrong length") << QStringList{QStringLiteral("123")} << 1
                                  << QByteArray("got 3 characters");
    QTest::newRow("not hexadecimal") << QStringList{QStringLiteral("000000000000000G")} << 1
                                     << QByteArray("not a hexadecimal digit");
    QTest::newRow("unknown ribbon")
        << QStringList{QStringLiteral("--ribbon"), QStringLiteral("Gold"),
                       QStringLiteral("0000000000000010")}
        << 1 << QByteArray("unknown ribbon \"Gold\"");
    QTest::newRow("battery out of range")
        << QStringList{QStringLiteral("--battery"), QStringLiteral("2"),
                       QStringLiteral("0000000000000010")}
        << 1 << QByteArray("battery state is 0 or 1");
    QTest::newRow("battery not a number")
        << QStringList{QStringLiteral("--battery"), QStringLiteral("low"),
                       QStringLiteral("0000000000000010")}
        << 2 << QByteArray("battery state is 0 or 1");
}

void tst_RollchipDecodeTool::refusesBadInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);

    const Run result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.error.contains(message), result.error.constData());
    // Nothing may reach standard output when input is refused, so no partial table is printed
    // before the error.
    QCOMPARE(result.out, QByteArray());
}

QTEST_GUILESS_MAIN(tst_RollchipDecodeTool)
#include "tst_rollchipdecodetool.moc"
