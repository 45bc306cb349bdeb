/*
 * Runs the command-line print tool as a child process against one saved poster and checks its exit
 * code, its output streams, the files it leaves behind and its journal. initTestCase writes that
 * poster once into a temporary folder that every test reuses. run starts the tool on the offscreen
 * platform and gathers the exit code and both streams. runs gives each data row its own folder,
 * replaces '@' with that folder's path, and appends the spool, journal and poster arguments before
 * starting the tool.
 */
#include "app/config.h"
#include "app/tab.h"
#include "document/scene.h"
#include "items/curveitem.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The command-line tool: its printer list, prints, exports, answers and exit codes.
class tst_TessalyPrint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void listsPrinters();
    void runs_data();
    void runs();

private:
    // exitCode keeps -1 when the tool times out or does not exit normally, so such a run never
    // matches an expected code.
    struct Result
    {
        int exitCode = -1;
        QString out;
        QString error;
    };
    Result run(const QStringList &arguments) const;
    QString writePoster(const QString &name, const QSizeF &size, double paperWidth);

    QTemporaryDir m_folder;
    QString m_sheet;
};

void tst_TessalyPrint::initTestCase()
{
    Config::instance().setDefaults();
    // The sheet uses the width that tst_Vff treats as the narrow roll, which is why the vff row
    // expects the _23 suffix.
    m_sheet = writePoster(QStringLiteral("sheet.tzf"), QSizeF(593.725, 304.8), 593.725);
}

QString tst_TessalyPrint::writePoster(const QString &name, const QSizeF &size, double paperWidth)
{
    Tab tab(size, 0, QMarginsF(25.4, 25.4, 25.4, 25.4), paperWidth);
    auto *curve = new CurveItem(tab.scene()->currentLayer());
    curve->setPoints({QPointF(30, 30), QPointF(300, 250), QPointF(500, 40)}, false);
    tab.scene()->addCanvasItemToCurrentLayer(curve);
    tab.setFileName(m_folder.filePath(name));
    // Every test depends on this file, so a failed save aborts the whole run instead of failing
    // one test.
    if (!tab.save())
        qFatal("cannot write the test poster: %s", qPrintable(tab.errorString()));
    return tab.fileName();
}

tst_TessalyPrint::Result tst_TessalyPrint::run(const QStringList &arguments) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TESSALY_PRINT_TOOL), arguments);
    // After 240000 ms (four minutes) the default Result is returned, with exitCode -1 and both
    // texts empty.
    if (!process.waitForFinished(240000))
        return {};
    // A crash is reported as -1, so it cannot pass as the exit code 0.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void tst_TessalyPrint::listsPrinters()
{
    const Result result = run({QStringLiteral("--list")});
    QCOMPARE(result.exitCode, 0);
    // Rows are tab-separated: name, description, then a marker field. The PDF row has an empty
    // marker, and exactly one row carries "default".
    QVERIFY(result.out.contains(QStringLiteral("Vexa\tBrantwell Vexa\t")));
    QVERIFY(result.out.contains(QStringLiteral("PDF\tPDF\t\n")));
    QCOMPARE(result.out.count(QStringLiteral("\tdefault\n")), 1);
    // A copy count of 0 is refused with exit code 2, unlike the exit code 1 of the failing rows in
    // runs.
    QCOMPARE(run({QStringLiteral("--copies"), QStringLiteral("0"), m_sheet}).exitCode, 2);
}

void tst_TessalyPrint::runs_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");      // file that must exist afterwards, in the folder
    QTest::addColumn<QString>("stdoutOrErr"); // text on standard output (0) or error (1)

    QTest::newRow("default printer, two copies")
        << QStringList{"--copies", "2"} << 0 << "spool/000002.vexa"
        << "";
    QTest::newRow("to file") << QStringList{"--to-file", "@/sheet.prn"} << 0 << "sheet.prn"
                             << "";
    // The name lacks the width suffix, so the tool writes sheet_23.vff. Because the exit code is
    // 0, the message is looked for on standard output.
    QTest::newRow("vff, suggested name")
        << QStringList{"--vff", "@/sheet.vff"} << 0 << "sheet_23.vff"
        << "wrote @/sheet_23.vff";
    QTest::newRow("vff of a banner refused")
        << QStringList{"--banner", "--vff", "@/banner.vff"} << 1 << ""
        << "Cannot print to file banner or tiled posters.";
    QTest::newRow("PDF, Print") << QStringList{"--printer", "PDF"} << 0 << "spool/000001.pdf"
                                << "";
    // With --no the row expects exit code 1 and looks for this text on standard error.
    QTest::newRow("PDF, Cancel") << QStringList{"--no", "--printer", "PDF"} << 1 << ""
                                 << "Output size to currently selected printer is not supported.";
    QTest::newRow("unknown printer") << QStringList{"--printer", "Nowhere"} << 1 << ""
                                     << "Error 55: Could not open printer.";
}

void tst_TessalyPrint::runs()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, stdoutOrErr);

    QTemporaryDir folder;
    const QString path = folder.path();
    // Replacing '@' keeps every row's files inside its own temporary folder.
    for (QString &argument : arguments)
        argument.replace(QLatin1Char('@'), path);
    const QString journal = folder.filePath(QStringLiteral("journal.jsonl"));
    arguments << QStringLiteral("--spool") << folder.filePath(QStringLiteral("spool"))
              << QStringLiteral("--journal") << journal << m_sheet;
    const Result result = run(arguments);
    QVERIFY2(result.exitCode == exitCode, qPrintable(result.error));
    if (!output.isEmpty())
        QVERIFY2(QFile::exists(folder.filePath(output)),
                 qPrintable(QDir(folder.filePath(QStringLiteral("spool"))).entryList().join(' ')));
    if (!stdoutOrErr.isEmpty()) {
        const QString expected = QString(stdoutOrErr).replace(QLatin1Char('@'), path);
        // The expected exit code picks the stream: 0 means standard output, anything else means
        // standard error.
        QVERIFY2((exitCode == 0 ? result.out : result.error).contains(expected),
                 qPrintable(result.out + result.error));
    }
    QFile journalFile(journal);
    // The journal must exist after every row, including the failing ones.
    QVERIFY(journalFile.open(QIODevice::ReadOnly));
    const QByteArray lines = journalFile.readAll();
    // The end event is required only for successful rows whose output does not start with
    // "sheet_", which leaves out the vff row.
    if (exitCode == 0 && !output.startsWith(QLatin1String("sheet_")))
        QVERIFY(lines.contains("{\"event\":\"end\""));
}

QTEST_MAIN(tst_TessalyPrint)
#include "tst_tessalyprint.moc"
