/*
 * Tests the singleton application configuration against a real INI settings file. It covers
 * defaults written on first start, values read with a fallback for bad input, keys that are read
 * but never saved, a full save and load round trip, change signals that fire only on real changes,
 * grid snapping, the default font, per-type directories and default path styles. Because Config is
 * one instance shared by every test function, init both deletes the settings file and resets every
 * value to its default.
 */
#include "app/config.h"

#include <QApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

// Each test function starts from the defaults and an empty settings file of its own folder.
class tst_Config : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void firstStartWritesDefaults();
    void valuesFromFile_data();
    void valuesFromFile();
    void emptyGridColorRemovesGrid();
    void readOnlyKeysAreReadButNeverWritten();
    void writtenValuesReadBack();
    void settersAnnounceChangesOnce();
    void gridSpacingFollowsUnits_data();
    void gridSpacingFollowsUnits();
    void snapToGrid_data();
    void snapToGrid();
    void defaultFontFromFile();
    void directoryFor();
    void defaultPathStates_data();
    void defaultPathStates();

private:
    static QString settingsPath();
    static void writeSettings(const QString &key, const QString &value);
};

QString tst_Config::settingsPath()
{
    // Asks a throwaway QSettings for the per-user INI path of the organisation and application, so
    // the tests read and write the file Config loads.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brantwell"),
                     QStringLiteral("Tessaly"))
        .fileName();
}

void tst_Config::writeSettings(const QString &key, const QString &value)
{
    QSettings settings(settingsPath(), QSettings::IniFormat);
    // The value is written as a raw string, and QSettings flushes it to disk when the object is
    // destroyed at the end of this call, before the test calls load.
    settings.setValue(key, value);
}

void tst_Config::init()
{
    // Deleting the file matters for firstStartWritesDefaults, which requires that no file exist
    // yet.
    QFile::remove(settingsPath());
    Config::instance().setDefaults();
}

void tst_Config::firstStartWritesDefaults()
{
    QVERIFY(!QFile::exists(settingsPath()));
    // With no file present, load writes the defaults out; the checks below read the file directly,
    // not through Config.
    Config::instance().load();

    QSettings settings(settingsPath(), QSettings::IniFormat);
    // Colours are stored as #AARRGGBB text, alpha first.
    QCOMPARE(settings.value("color/paper").toString(), QStringLiteral("#ffffffff"));
    QCOMPARE(settings.value("color/ink").toString(), QStringLiteral("#ff000000"));
    QCOMPARE(settings.value("color/grid").toString(), QStringLiteral("#99b4b2b0"));
    QCOMPARE(settings.value("config/units").toInt(), 0);
    QCOMPARE(settings.value("config/codabarStartStop").toString(), QStringLiteral("A&B"));
    QCOMPARE(settings.value("config/gridSizeMetricWidth").toDouble(), 12.7);
    QCOMPARE(settings.value("config/fontFamily").toString(), QStringLiteral("Arial"));
    QCOMPARE(settings.value("config/fontWeight").toInt(), 50);
    QCOMPARE(settings.value("application/fontSize").toInt(), 9);
    QVERIFY(settings.contains("dir/tzf"));
    QVERIFY(settings.value("config/resourceDB").toString().endsWith("resources.db"));
    // Keys that are read from the file but not created by the first-start write.
    for (const char *readOnly :
         {"config/groupRotate", "config/selectionGroup", "config/maxPageLength",
          "config/maxChunkLength", "config/command0"}) {
        QVERIFY2(!settings.contains(readOnly), readOnly);
    }
}

void tst_Config::valuesFromFile_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("getter");
    QTest::addColumn<QVariant>("expected");

    // Each row writes one key as a raw string, loads, then reads it back through the getter named
    // in the third column; unusable text must give the default, not an error.
    QTest::newRow("units") << "config/units"
                           << "2"
                           << "units" << QVariant(2);
    // Only 0 to 2 are accepted, so 3 falls back to 0 just as a non-number does.
    QTest::newRow("units out of range") << "config/units"
                                        << "3"
                                        << "units" << QVariant(0);
    QTest::newRow("units not a number") << "config/units"
                                        << "mm"
                                        << "units" << QVariant(0);
    QTest::newRow("paper colour") << "color/paper"
                                  << "#ff102030"
                                  << "paper" << QVariant(QColor(16, 32, 48));
    QTest::newRow("broken paper colour") << "color/paper"
                                         << "#zz102030"
                                         << "paper" << QVariant(QColor(Qt::white));
    QTest::newRow("grid spacing") << "config/gridSizeImperialWidth"
                                  << "0.25"
                                  << "gridWidth" << QVariant(0.25);
    // Zero, negative, vanishingly small and infinite spacings are all refused and keep the default
    // of 0.5.
    QTest::newRow("zero grid spacing") << "config/gridSizeImperialWidth"
                                       << "0"
                                       << "gridWidth" << QVariant(0.5);
    QTest::newRow("negative grid spacing") << "config/gridSizeImperialWidth"
                                           << "-1"
                                           << "gridWidth" << QVariant(0.5);
    QTest::newRow("absurdly small grid spacing") << "config/gridSizeImperialWidth"
                                                 << "1e-300"
                                                 << "gridWidth" << QVariant(0.5);
    QTest::newRow("infinite grid spacing") << "config/gridSizeImperialWidth"
                                           << "inf"
                                           << "gridWidth" << QVariant(0.5);
    QTest::newRow("page length") << "config/maxPageLength"
                                 << "300"
                                 << "maxPageLength" << QVariant(300.0);
    // Page length falls back to 254.0 for both zero and 1e308, so the loader enforces an upper
    // bound as well as positivity.
    QTest::newRow("zero page length") << "config/maxPageLength"
                                      << "0"
                                      << "maxPageLength" << QVariant(254.0);
    QTest::newRow("huge page length") << "config/maxPageLength"
                                      << "1e308"
                                      << "maxPageLength" << QVariant(254.0);
    QTest::newRow("chunk length") << "config/maxChunkLength"
                                  << "500"
                                  << "maxChunkLength" << QVariant(500);
    // Chunk length is an integer setting; -5 keeps the default 3000.
    QTest::newRow("negative chunk length") << "config/maxChunkLength"
                                           << "-5"
                                           << "maxChunkLength" << QVariant(3000);
    QTest::newRow("flag") << "config/snapToGrid"
                          << "true"
                          << "snapToGrid" << QVariant(true);
    QTest::newRow("unreadable flag") << "config/snapToGrid"
                                     << "perhaps"
                                     << "snapToGrid" << QVariant(false);
    // groupRotate is never written by Config, but it is still taken from the file.
    QTest::newRow("read-only flag") << "config/groupRotate"
                                    << "true"
                                    << "groupRotate" << QVariant(true);
}

void tst_Config::valuesFromFile()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, getter);
    QFETCH(QVariant, expected);

    writeSettings(key, value);
    Config &config = Config::instance();
    config.load();

    // Maps the getter column to a call on the loaded config, so one test body covers settings of
    // different types.
    const QHash<QString, std::function<QVariant()>> getters{
        {"units",
         [&] {
             return QVariant(config.units());
         }},
        {"paper",
         [&] {
             return QVariant(config.paperColor());
         }},
        {"gridWidth",
         [&] {
             return QVariant(config.gridSizeImperialWidth());
         }},
        {"maxPageLength",
         [&] {
             return QVariant(config.maxPageLength());
         }},
        {"maxChunkLength",
         [&] {
             return QVariant(config.maxChunkLength());
         }},
        {"snapToGrid",
         [&] {
             return QVariant(config.isSnapToGrid());
         }},
        {"groupRotate",
         [&] {
             return QVariant(config.isGroupRotate());
         }},
    };
    QCOMPARE(getters.value(getter)(), expected);
}

void tst_Config::emptyGridColorRemovesGrid()
{
    // An empty grid colour loads as an invalid QColor, meaning no grid, while an unparseable
    // margin colour falls back to its default cyan.
    writeSettings("color/grid", "");
    writeSettings("color/margin", "garbage");
    Config &config = Config::instance();
    config.load();
    QVERIFY(!config.gridColor().isValid());
    QCOMPARE(config.marginColor(), QColor(0, 255, 255));
}

void tst_Config::readOnlyKeysAreReadButNeverWritten()
{
    writeSettings("config/maxPageLength", "300");
    writeSettings("config/command1", "echo");
    Config &config = Config::instance();
    config.load();
    QCOMPARE(config.maxPageLength(), 300.0);
    QCOMPARE(config.command(1), QStringLiteral("echo"));

    // Deleting the file before save shows exactly what save writes: ordinary keys such as units
    // come back, but the read-only ones loaded above do not, even though their loaded values are
    // still held.
    QFile::remove(settingsPath());
    config.save();
    QSettings settings(settingsPath(), QSettings::IniFormat);
    QVERIFY(settings.contains("config/units"));
    QVERIFY(!settings.contains("config/maxPageLength"));
    QVERIFY(!settings.contains("config/command1"));
}

void tst_Config::writtenValuesReadBack()
{
    Config &config = Config::instance();
    config.setUnits(UnitsMillimeters);
    config.setAutosaveMinutes(17);
    config.setPaperColor(QColor(1, 2, 3));
    // An invalid colour must survive the round trip as invalid.
    config.setGridColor(QColor());
    config.setMultipleSelectionColor(QColor(9, 8, 7, 6));
    config.setBarcodeEscape(false);
    config.setCodabarStartStop(QStringLiteral("C&D"));
    // Non-ASCII characters in a path must survive the INI encoding.
    config.setResourceDB(QStringLiteral("/tmp/ünïcode/resources.db"));
    config.setOffsetV(-42);
    config.setGridSizePoints(QSizeF(18.0, 9.0));
    config.setSnapToGrid(true);
    config.setShowGrid(false);
    config.setOnlineHelp(true);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(12.5);
    font.setUnderline(true);
    config.setDefaultFont(font);
    config.setDirectoryFor(QStringLiteral("csv"), QDir::tempPath() + QStringLiteral("/tables"));
    QVERIFY(config.save());

    // Resetting to defaults before load ensures each comparison below sees a value read from the
    // file, not one still held from the setters.
    config.setDefaults();
    config.load();
    QCOMPARE(config.units(), int(UnitsMillimeters));
    QCOMPARE(config.autosaveMinutes(), 17);
    QCOMPARE(config.paperColor(), QColor(1, 2, 3));
    QVERIFY(!config.gridColor().isValid());
    QCOMPARE(config.multipleSelectionColor(), QColor(9, 8, 7, 6));
    QVERIFY(!config.isBarcodeEscape());
    QCOMPARE(config.codabarStartStop(), QStringLiteral("C&D"));
    QCOMPARE(config.resourceDB(), QStringLiteral("/tmp/ünïcode/resources.db"));
    QCOMPARE(config.offsetV(), -42);
    QCOMPARE(config.gridSizePointsWidth(), 18.0);
    QCOMPARE(config.gridSizePointsHeight(), 9.0);
    QVERIFY(config.isSnapToGrid());
    QVERIFY(!config.isShowGrid());
    QVERIFY(config.isOnlineHelp());
    QCOMPARE(config.defaultFont().family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(config.defaultFont().pointSizeF(), 12.5);
    QVERIFY(config.defaultFont().underline());
    QCOMPARE(config.directoryFor(QStringLiteral("csv")),
             QDir::tempPath() + QStringLiteral("/tables"));
}

void tst_Config::settersAnnounceChangesOnce()
{
    Config &config = Config::instance();
    // Spies are attached before any setter runs, so every count starts at zero.
    QSignalSpy units(&config, &Config::unitsChangedSignal);
    QSignalSpy colors(&config, &Config::colorsChangedSignal);
    QSignalSpy rulers(&config, &Config::showRulersChangedSignal);
    QSignalSpy resource(&config, &Config::resourceDBChanged);

    config.setUnits(UnitsMillimeters);
    // The repeat emits nothing; the single units change emits unitsChangedSignal with the new
    // value 2 and also one colorsChangedSignal.
    config.setUnits(UnitsMillimeters);
    QCOMPARE(units.count(), 1);
    QCOMPARE(units.first().first().toInt(), 2);
    QCOMPARE(colors.count(), 1);

    // An out-of-range units value is refused without a signal.
    config.setUnits(17);
    QCOMPARE(units.count(), 1);

    // 12.7 is already the default metric spacing, so this first call changes nothing; the next
    // call differs only by a relative 1e-14 and is treated as equal too.
    config.setGridSizeMetric(QSizeF(12.7, 12.7));
    config.setGridSizeMetric(QSizeF(12.7 * (1 + 1e-14), 12.7));
    QCOMPARE(colors.count(), 1);
    config.setGridSizeMetric(QSizeF(10, 10));
    QCOMPARE(colors.count(), 2);
    // A zero width is refused, and the width stays at 10.
    config.setGridSizeMetric(QSizeF(0, 10));
    QCOMPARE(config.gridSizeMetricWidth(), 10.0);

    config.setShowRulers(false);
    config.setShowRulers(false);
    QCOMPARE(rulers.count(), 1);

    config.setResourceDB("/tmp/other.db");
    config.setResourceDB("/tmp/other.db");
    QCOMPARE(resource.count(), 1);
}

void tst_Config::gridSpacingFollowsUnits_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<QSizeF>("spacing");

    QTest::newRow("inches") << 0 << QSizeF(12.7, 12.7);
    QTest::newRow("points") << 1 << QSizeF(12.7, 12.7);
    QTest::newRow("millimetres") << 2 << QSizeF(12.7, 12.7);
}

void tst_Config::gridSpacingFollowsUnits()
{
    QFETCH(int, units);
    QFETCH(QSizeF, spacing);
    Config &config = Config::instance();
    config.setUnits(units);
    // Compared within 1e-9, not exactly, so floating-point rounding in the stored spacing does not
    // fail a row.
    QVERIFY(qAbs(config.gridSpacing().width() - spacing.width()) < 1e-9);
    QVERIFY(qAbs(config.gridSpacing().height() - spacing.height()) < 1e-9);
}

void tst_Config::snapToGrid_data()
{
    QTest::addColumn<bool>("snap");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("expected");

    // Millimetres with a 10 mm grid from the origin (5, 5).
    QTest::newRow("off") << false << QPointF(7.3, 9.9) << QPointF(7.3, 9.9);
    // Snapping rounds (p - origin) / spacing half up and maps back: x 13 gives 0.8, which rounds
    // to 1, so 15; y 27 gives 2.2, which rounds to 2, so 25.
    QTest::newRow("nearest") << true << QPointF(13.0, 27.0) << QPointF(15.0, 25.0);
    QTest::newRow("half rounds up") << true << QPointF(10.0, 10.0) << QPointF(15.0, 15.0);
    // Rounding is half up on the negative side too: x -20 gives -2.5, which rounds up to -2, so
    // -15; y 0 gives -0.5, which rounds up to 0, so 5.
    QTest::newRow("negative half rounds up") << true << QPointF(-20.0, 0.0) << QPointF(-15.0, 5.0);
}

void tst_Config::snapToGrid()
{
    QFETCH(bool, snap);
    QFETCH(QPointF, point);
    Config &config = Config::instance();
    config.setUnits(UnitsMillimeters);
    config.setGridSizeMetric(QSizeF(10, 10));
    config.setSnapToGrid(snap);
    // QTEST fetches the expected column itself and compares it with the snapped point.
    QTEST(config.snapToGrid(point, QPointF(5, 5)), "expected");
}

void tst_Config::defaultFontFromFile()
{
    writeSettings("config/fontFamily", "Liberation Serif");
    writeSettings("config/fontSize", "36.5");
    writeSettings("config/fontWeight", "75");
    writeSettings("config/fontItalic", "true");
    Config &config = Config::instance();
    QSignalSpy fontChanged(&config, &Config::defaultFontChanged);
    config.load();
    // Four font keys are loaded, but the font change is announced only once.
    QCOMPARE(fontChanged.count(), 1);
    const QFont font = config.defaultFont();
    QCOMPARE(font.family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(font.pointSizeF(), 36.5);
    // The file's weight of 75 must be read as QFont::Bold.
    QCOMPARE(font.weight(), QFont::Bold);
    QCOMPARE(font.style(), QFont::StyleItalic);
    QVERIFY(!font.underline());
}

void tst_Config::directoryFor()
{
    Config &config = Config::instance();
    const QString userFolder = config.directoryFor("png");
    // With no stored directory, the folder is built under the APPDATA environment variable and
    // ends with the organisation and application folders.
    QVERIFY(userFolder.startsWith(qEnvironmentVariable("APPDATA")));
    QVERIFY(userFolder.endsWith("Brantwell/Tessaly/"));

    const QString posters = QDir::tempPath() + "/posters/new";
    config.setDirectoryFor("tzf", posters);
    // Setting a directory creates it on disk when it is missing.
    QVERIFY(QFileInfo(posters).isDir());
    QCOMPARE(config.directoryFor("tzf"), posters);
}

void tst_Config::defaultPathStates_data()
{
    QTest::addColumn<Config::DefaultKind>("kind");
    QTest::addColumn<int>("brushStyle");

    // Text and both barcode kinds fill solidly; charts, symbols and panels are outlines only.
    QTest::newRow("text") << Config::DefaultKind::Text << int(Qt::SolidPattern);
    QTest::newRow("linear barcode") << Config::DefaultKind::LinearBarcode << int(Qt::SolidPattern);
    QTest::newRow("2D barcode") << Config::DefaultKind::TwoDimensionalBarcode
                                << int(Qt::SolidPattern);
    QTest::newRow("chart") << Config::DefaultKind::Chart << int(Qt::NoBrush);
    QTest::newRow("symbol") << Config::DefaultKind::Symbol << int(Qt::NoBrush);
    QTest::newRow("panel") << Config::DefaultKind::StrokeFillPanel << int(Qt::NoBrush);
}

void tst_Config::defaultPathStates()
{
    QFETCH(Config::DefaultKind, kind);
    const PathState &state = Config::instance().defaultPathState(kind);
    QTEST(state.brushStyle, "brushStyle");
    QCOMPARE(state.penStyle, int(Qt::SolidLine));
    QCOMPARE(state.joinStyle, int(Qt::RoundJoin));
    QCOMPARE(state.miterLimit, 2.0);
    // A pen width of 0 is Qt's cosmetic pen, one device pixel wide at any scale.
    QCOMPARE(state.penWidth, 0.0);
    QCOMPARE(state.effects, quint16(0));
}

QTEST_MAIN(tst_Config)
#include "tst_config.moc"
