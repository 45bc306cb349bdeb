/*
 * Runs the built table tool as a separate process and checks what it writes to standard output and
 * standard error, and its exit code. initTestCase writes a CSV file and a damaged workbook into a
 * temporary directory, and the workbook fixtures cover the rest. prints expects an empty error
 * stream, exit code 0 and exact output. fails only expects a positive exit code and some error
 * text.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The result of one tool run, as the tests compare it.
struct Run
{
    // Stays -1 when the process times out or crashes, so fails(), which needs a code above 0,
    // rejects both.
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// Starts the tool at the path the build supplies and waits up to sixty seconds. On a timeout it
// returns the default Run with empty output and error text.
Run runTool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(TESSALY_TABLE_TOOL), arguments);
    Run run;
    if (!process.waitForFinished(60000))
        return run;
    // A crash leaves exitCode() meaningless, so only a normal exit reports the real code.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

} // namespace

class tst_TessalyTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void prints_data();
    void prints();
    void fails_data();
    void fails();

private:
    QString writeFile(const QString &name, const QByteArray &contents);

    QTemporaryDir m_dir;
};

// Returns the file's path, or an empty string if the file cannot be opened or is only partly
// written. initTestCase treats an empty result as a failure.
QString tst_TessalyTable::writeFile(const QString &name, const QByteArray &contents)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return QString();
    return path;
}

void tst_TessalyTable::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The second row holds a quoted field with a tab and a quoted field with a line break, which
    // the tool must keep as single cells.
    QVERIFY(!writeFile(QStringLiteral("cells.csv"),
                       "name,note\nback\\\\slash,\"tab\there\"\n\"two\nlines\",x\n")
                 .isEmpty());
    QVERIFY(!writeFile(QStringLiteral("damaged.xlsx"), "PK\x03\x04 not really").isEmpty());
}

void tst_TessalyTable::prints_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("output");

    const QString fixtures = QStringLiteral(TESSALY_WORKBOOK_FIXTURES);
    const QString csv = m_dir.filePath(QStringLiteral("cells.csv"));
    // Output starts with a row of column letters. The tab and the line break inside fields come
    // out as the two-character sequences backslash-t and backslash-n, so each table row stays on
    // one output line.
    QTest::newRow("csv escapes") << QStringList{csv}
                                 << QByteArray("A\tB\nname\tnote\nback\\\\slash\ttab\\there\n"
                                               "two\\nlines\tx\n");
    QTest::newRow("sheet names") << QStringList{"--sheets", fixtures + "/sample.xlsx"}
                                 << QByteArray("Figures\nNotes\n");
    // Sheets are counted from zero, so "1" selects the second of the two sheets. With only two
    // sheets, "2" in fails_data is out of range.
    QTest::newRow("second sheet") << QStringList{fixtures + "/sample.xls", "--sheet", "1"}
                                  << QByteArray("A\tB\nSecond sheet\t\n\t7\n");
    // A CSV file has no sheet names to list, and listing them still succeeds with no output.
    QTest::newRow("csv has no sheets") << QStringList{"--sheets", csv} << QByteArray();
}

void tst_TessalyTable::prints()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, output);

    const Run run = runTool(arguments);
    QCOMPARE(run.errors, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.output, output);
}

void tst_TessalyTable::fails_data()
{
    QTest::addColumn<QStringList>("arguments");

    const QString fixtures = QStringLiteral(TESSALY_WORKBOOK_FIXTURES);
    QTest::newRow("no arguments") << QStringList{};
    QTest::newRow("missing file") << QStringList{m_dir.filePath(QStringLiteral("none.csv"))};
    QTest::newRow("damaged workbook")
        << QStringList{m_dir.filePath(QStringLiteral("damaged.xlsx"))};
    QTest::newRow("sheet out of range") << QStringList{fixtures + "/sample.xlsx", "--sheet", "2"};
    QTest::newRow("negative sheet") << QStringList{fixtures + "/sample.xlsx", "--sheet", "-1"};
}

void tst_TessalyTable::fails()
{
    QFETCH(QStringList, arguments);

    const Run run = runTool(arguments);
    QVERIFY(run.exitCode > 0);
    QVERIFY(!run.errors.isEmpty());
}

QTEST_GUILESS_MAIN(tst_TessalyTable)
#include "tst_tessalytable.moc"
