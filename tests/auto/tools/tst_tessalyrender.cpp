/*
 * Runs the tessaly-render program as a child process and checks its exit codes, its error output,
 * the size and pixels of the pictures it writes, and that it works with no display. initTestCase
 * must run first. It writes a 100 x 50 mm poster holding one filled 20 x 10 rectangle, plus a
 * truncated copy, into a temporary folder. Every later test reads from that folder and must leave
 * it as it found it, apart from its own outputs.
 */
#include "app/config.h"
#include "document/posterwriter.h"
#include "document/scene.h"
#include "items/drawingitem.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_TessalyRender : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void exitCodes_data();
    void exitCodes();
    void pngSizeFollowsResolution_data();
    void pngSizeFollowsResolution();
    void rendersWithoutDisplay();

private:
    struct Result
    {
        int exitCode = -1;
        QByteArray standardError;
    };
    // Waits up to two minutes; a timeout returns the default Result and a crash reports -1, so
    // neither can match an expected code of 0, 1 or 2.
    Result run(const QStringList &arguments,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    QString path(const QString &name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
};

void tst_TessalyRender::initTestCase()
{
    QVERIFY(m_folder.isValid());
    Config::instance().setDefaults();
    Scene scene;
    scene.setPosterSize(QSizeF(100, 50));
    auto *block = new DrawingItem(scene.currentLayer());
    // Five points with the last repeating the first outline a 20 x 10 rectangle; placed at (40,
    // 20) it covers 40 to 60 by 20 to 30, so the poster's centre (50, 25) lies inside it.
    block->setPoints({{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}});
    block->setBrushStyle(Qt::SolidPattern);
    block->setPosition(QPointF(40, 20));
    QVERIFY(scene.addCanvasItemToCurrentLayer(block));
    // QSaveFile only puts poster.tzf in place when commit succeeds.
    QSaveFile file(path(QStringLiteral("poster.tzf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(PosterWriter(&scene).write(&file));
    QVERIFY(file.commit());

    QFile damaged(path(QStringLiteral("damaged.tzf")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    QFile poster(path(QStringLiteral("poster.tzf")));
    QVERIFY(poster.open(QIODevice::ReadOnly));
    // Copies all but the last 7 bytes, giving a poster that is cut short; the file is closed when
    // damaged goes out of scope.
    damaged.write(poster.read(poster.size() - 7));
}

tst_TessalyRender::Result tst_TessalyRender::run(const QStringList &arguments,
                                                 const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TESSALY_RENDER), arguments);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardError()};
}

// Exit code 2 marks bad usage and 1 a failure while loading or writing; the message column is a
// substring looked for in standard error, so an empty message matches any output.
void tst_TessalyRender::exitCodes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const QString poster = QStringLiteral("poster.tzf");
    QTest::newRow("png") << QStringList{poster, "out.png"} << "out.png" << 0 << "";
    // The PDF and Svg rows show the extension is matched without regard to case.
    QTest::newRow("upper-case PDF") << QStringList{poster, "out.PDF"} << "out.PDF" << 0 << "";
    QTest::newRow("svg with dpi") << QStringList{"--dpi", "300", poster, "out.Svg"} << "out.Svg"
                                  << 0 << "";
    QTest::newRow("unknown extension") << QStringList{poster, "out.jpg"} << "out.jpg" << 2
                                       << "usage: tessaly-render [--dpi N] POSTER OUTPUT";
    QTest::newRow("no extension") << QStringList{poster, "out"} << "out" << 2 << "usage:";
    // DPI values 0 and 1201 are refused, while 1, 254 and 300 are accepted by other rows.
    QTest::newRow("dpi 0") << QStringList{"--dpi", "0", poster, "out.png"} << "out.png" << 2
                           << "usage:";
    QTest::newRow("dpi 1201") << QStringList{"--dpi", "1201", poster, "out.png"} << "out.png" << 2
                              << "usage:";
    QTest::newRow("dpi not a number")
        << QStringList{"--dpi", "x", poster, "out.png"} << "out.png" << 2 << "usage:";
    QTest::newRow("dpi without value")
        << QStringList{poster, "out.png", "--dpi"} << "out.png" << 2 << "usage:";
    QTest::newRow("unknown option")
        << QStringList{"-v", poster, "out.png"} << "out.png" << 2 << "usage:";
    QTest::newRow("one path") << QStringList{poster} << "" << 2 << "usage:";
    QTest::newRow("three paths") << QStringList{poster, poster, "out.png"} << "out.png" << 2
                                 << "usage:";
    QTest::newRow("missing poster")
        << QStringList{"missing.tzf", "out.png"} << "out.png" << 1 << "Could not open file";
    QTest::newRow("damaged poster")
        << QStringList{"damaged.tzf", "out.pdf"} << "out.pdf" << 1 << "tessaly-render: ";
    QTest::newRow("output folder missing") << QStringList{poster, "missing/out.png"}
                                           << "missing/out.png" << 1 << "Could not write file";
}

void tst_TessalyRender::exitCodes()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    // Any argument with a dot is taken as a file name and moved into the temporary folder; options
    // and values such as --dpi, 300, -v and x have none and pass unchanged, and so does the bare
    // name out.
    for (QString &argument : arguments) {
        if (argument.contains(u'.'))
            argument = path(argument);
    }
    // Removing a stale output first keeps an earlier row from passing the size check; the listing
    // taken afterwards lets the last comparison catch any file a run leaves behind, failed runs
    // included.
    QFile::remove(path(output));
    const QStringList before = QDir(m_folder.path()).entryList(QDir::Files);

    const Result result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.standardError.contains(message.toUtf8()), result.standardError.constData());
    if (exitCode == 0) {
        QVERIFY(QFileInfo(path(output)).size() > 0);
        QVERIFY(result.standardError.isEmpty());
        QFile::remove(path(output));
    }
    QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files), before);
}

void tst_TessalyRender::pngSizeFollowsResolution_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QSize>("size");

    // The poster is 100 x 50 mm: at 100 dpi that is 393.7 x 196.9 pixels, written as 394 x 197; at
    // 1 dpi 3.9 x 2.0 becomes 4 x 2; at 254 dpi there are exactly 10 pixels per millimetre.
    QTest::newRow("default 100 dpi") << QStringList() << QSize(394, 197);
    QTest::newRow("1 dpi") << QStringList{"--dpi", "1"} << QSize(4, 2);
    QTest::newRow("254 dpi") << QStringList{"--dpi", "254"} << QSize(1000, 500);
}

void tst_TessalyRender::pngSizeFollowsResolution()
{
    QFETCH(QStringList, options);
    QFETCH(QSize, size);

    const QString output = path(QStringLiteral("sized.png"));
    QCOMPARE(run(options + QStringList{path(QStringLiteral("poster.tzf")), output}).exitCode, 0);
    const QImage image(output);
    QCOMPARE(image.size(), size);
    // Pixel checks run only at 254 dpi: (500, 250) is the point (50, 25) mm inside the black
    // rectangle and (100, 100) is (10, 10) mm on the white background.
    if (size.width() == 1000) {
        QCOMPARE(image.pixelColor(500, 250), QColor(Qt::black));
        QCOMPARE(image.pixelColor(100, 100), QColor(Qt::white));
    }
    QFile::remove(output);
}

void tst_TessalyRender::rendersWithoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without the platform plugin choice and the X11 and Wayland display variables, the program
    // must render with no windowing session.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    const QString output = path(QStringLiteral("headless.png"));
    const Result result = run({path(QStringLiteral("poster.tzf")), output}, environment);
    QVERIFY2(result.exitCode == 0, result.standardError.constData());
    QVERIFY(QFile::exists(output));
    QFile::remove(output);
}

QTEST_MAIN(tst_TessalyRender)
#include "tst_tessalyrender.moc"
