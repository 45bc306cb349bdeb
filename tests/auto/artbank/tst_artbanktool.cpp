/*
 * Runs the artbank command-line tool as a child process and checks its exit codes and standard
 * output over a repository's life: create, import a fixture manifest, search, show, export,
 * re-import, remove and list. runTool wraps each call, fixture resolves names under the test data
 * folder and fileContents reads results back for byte comparison. The tests that make a repository
 * each build it in a fresh temporary folder, so only the order of calls within a test matters. The
 * starter tests read the repository whose path comes from the STARTER_REPOSITORY macro.
 */
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Result of one tool run. The defaults remain when the process does not finish, and no test
// accepts an exit code of -1.
struct Run
{
    int exitCode = -1;
    QString output;
};

// Waits up to 60 seconds for the tool. If it times out or never finishes, the default Run comes
// back with exit code -1 and empty output. Only standard output is captured; anything written to
// standard error is not.
Run runTool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(ARTBANK_TOOL), arguments);
    Run run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    return run;
}

QString fixture(const char *name)
{
    return QStringLiteral(TESSALY_TEST_DATA_DIR "/fixtures/") + QLatin1String(name);
}

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    // Gives an empty array when the file cannot be opened, so a missing file reads as having no
    // contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_ArtbankTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void makeAndUseRepository_data();
    void makeAndUseRepository();
    void refusesToOverwriteOrLeaveTheFolder();
    void starterRepository_data();
    void starterRepository();
};

// The whole scenario runs once with the default full-text index and once with --fts4.
void tst_ArtbankTool::makeAndUseRepository_data()
{
    QTest::addColumn<QStringList>("createOptions");
    QTest::newRow("fts5") << QStringList();
    QTest::newRow("fts4") << QStringList{QStringLiteral("--fts4")};
}

void tst_ArtbankTool::makeAndUseRepository()
{
    QFETCH(QStringList, createOptions);
    QTemporaryDir dir;
    const QString repository = dir.filePath(QStringLiteral("made.db"));
    QCOMPARE(runTool(QStringList{"create"} + createOptions + QStringList{repository}).exitCode, 0);
    Run run = runTool({"import", repository, fixture("manifest.tsv")});
    QCOMPARE(run.exitCode, 0);
    // Both fixture symbols are new on the first import. The same count line is checked again after
    // the second import below.
    QCOMPARE(run.output, QStringLiteral("2 created, 0 updated\n"));

    // The query mixes a word with operator-like words. The expected output is the circle's single
    // tab-separated row followed by a count line.
    run = runTool({"search", repository, "round OR NOT"});
    QCOMPARE(run.output,
             QStringLiteral("1\tSymbol\tFilled circle\tRound\tdot, round\n1 of 1 found\n"));
    // With --types 4, only the bar is expected, listed as a Shape, even though "circle" is also
    // among the keywords.
    run = runTool({"search", repository, "--types", "4", "bar", "circle"});
    QCOMPARE(run.output, QStringLiteral("2\tShape\tWide bar\tShapes\tbar\n1 of 1 found\n"));

    run = runTool({"show", repository, "1"});
    QVERIFY(run.output.contains(QLatin1String("Description: A filled circle\n")));
    QVERIFY(run.output.contains(QLatin1String("Size: 100 x 100\n")));
    const QString exported = dir.filePath(QStringLiteral("circle.svg"));
    const QString thumbnail = dir.filePath(QStringLiteral("circle.png"));
    QCOMPARE(runTool({"export", repository, "1", exported, "--thumbnail", thumbnail}).exitCode, 0);
    // The exported file must match the fixture byte for byte. The thumbnail is only checked for
    // the PNG signature.
    QCOMPARE(fileContents(exported), fileContents(fixture("circle.svg")));
    QVERIFY(fileContents(thumbnail).startsWith("\x89PNG"));

    // Importing again updates the symbols in place.
    QCOMPARE(runTool({"import", repository, fixture("manifest.tsv")}).output,
             QStringLiteral("0 created, 2 updated\n"));
    // After removing symbol 2, list prints only symbol 1's row and no count line.
    QCOMPARE(runTool({"remove", repository, "2"}).exitCode, 0);
    QCOMPARE(runTool({"list", repository}).output,
             QStringLiteral("1\tSymbol\tFilled circle\tRound\tdot, round\n"));
}

void tst_ArtbankTool::refusesToOverwriteOrLeaveTheFolder()
{
    QTemporaryDir dir;
    const QString repository = dir.filePath(QStringLiteral("made.db"));
    QCOMPARE(runTool({"create", repository}).exitCode, 0);
    // This snapshot shows that the second create, which must exit with 1, leaves the existing file
    // untouched.
    const QByteArray before = fileContents(repository);
    QCOMPARE(runTool({"create", repository}).exitCode, 1);
    QCOMPARE(fileContents(repository), before);

    // The import of outside.tsv must fail as a whole, so the repository stays empty and list
    // prints nothing.
    const Run run = runTool({"import", repository, fixture("outside.tsv")});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(runTool({"list", repository}).output, QString());
    // Listing a repository that does not exist fails and must not create the file.
    QCOMPARE(runTool({"list", dir.filePath(QStringLiteral("missing.db"))}).exitCode, 1);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing.db"))));
}

void tst_ArtbankTool::starterRepository_data()
{
    QTest::addColumn<QString>("keywords");
    QTest::addColumn<QString>("expected");
    QTest::newRow("arrow") << "arrow"
                           << "\tArrow right\t";
    QTest::newRow("hazard") << "hazard"
                            << "\tGeneral warning\t";
    QTest::newRow("tag only") << "forbidden"
                              << "\tNo smoking\t";
    QTest::newRow("office") << "scissors"
                            << "\tScissors\t";
    QTest::newRow("seasonal") << "christmas"
                              << "\tChristmas tree\t";
    QTest::newRow("frame") << "border"
                           << "\tRectangle frame\t";
    QTest::newRow("hand") << "thumb"
                          << "\tThumbs up\t";
}

void tst_ArtbankTool::starterRepository()
{
    QFETCH(QString, keywords);
    QFETCH(QString, expected);
    // The tabs around each expected name make it match as a whole name field. With --limit 100, up
    // to 100 results are printed.
    const Run run = runTool({"search", STARTER_REPOSITORY, "--limit", "100", keywords});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.output.contains(expected), qPrintable(run.output));
    // The starter repository must also hold at least 60 symbols, counted as one output line each.
    QVERIFY(runTool({"list", STARTER_REPOSITORY}).output.count(QLatin1Char('\n')) >= 60);
}

QTEST_GUILESS_MAIN(tst_ArtbankTool)
#include "tst_artbanktool.moc"
