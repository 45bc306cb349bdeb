/*
 * Checks the library's public interface from two sides. headerCompilesAsC calls a C-linkage
 * function, rollchipHeaderTagBytes, and expects the tag size 8. exportsExactlyTheInterface runs nm
 * on the built shared library, gathers every defined dynamic symbol not starting with an
 * underscore, and requires that set to equal a fixed list of names. The test is skipped when nm is
 * not on the path.
 */
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

// Declared with C linkage so the unmangled name links against a definition compiled as C.
extern "C" int rollchipHeaderTagBytes(void);

class tst_RollchipExports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void headerCompilesAsC();
    void exportsExactlyTheInterface();
};

void tst_RollchipExports::headerCompilesAsC()
{
    QCOMPARE(rollchipHeaderTagBytes(), 8);
}

void tst_RollchipExports::exportsExactlyTheInterface()
{
    // findExecutable searches PATH and returns an empty string when nm is absent, which is turned
    // into a skip rather than a failure.
    const QString nm = QStandardPaths::findExecutable(QStringLiteral("nm"));
    if (nm.isEmpty())
        QSKIP("nm is not installed");
    QProcess process;
    // -D reads the dynamic symbol table, which is what other programs link against, and
    // --defined-only leaves out the undefined symbols the library imports.
    process.start(nm, {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                       QStringLiteral(ROLLCHIP_LIBRARY_PATH)});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);

    QSet<QString> exported;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        // A defined symbol line reads address, type letter and name; simplified collapses the runs
        // of spaces so split gives exactly three parts, while blank or differently shaped lines
        // are ignored.
        const QList<QByteArray> parts = line.simplified().split(' ');
        // Names with a leading underscore belong to the toolchain and the sanitizers.
        if (parts.size() == 3 && !parts.at(2).startsWith('_'))
            exported.insert(QString::fromLatin1(parts.at(2)));
    }
    // Adding or removing any export, including the test and table-printing helpers listed here,
    // makes the comparison fail until this list is changed to match.
    const QStringList expected{"initSupply",
                               "initTrimSupply",
                               "xlate2bin64d",
                               "xlate2bin64b",
                               "cnvAsc2BinByte",
                               "getVersion",
                               "getRollWidthInches",
                               "getRollWidthFrac",
                               "getRollLengthFeet",
                               "getColor",
                               "getFormat",
                               "getMaterialType",
                               "getSecondaryColor",
                               "getSecColorWidthInches",
                               "getSecColorWidthFrac",
                               "getSlit",
                               "getNonContinuousLengthInt",
                               "getNonContinuousLengthFrac",
                               "getNonContiguousGapWidth",
                               "getContinuous",
                               "getShockWarning",
                               "getTagLength",
                               "getCrc",
                               "getSIVersion",
                               "getColorStr",
                               "getSecColorStr",
                               "getMaterialTypeStr",
                               "getFormatStr",
                               "getDrvName",
                               "getDrvStr",
                               "getRibbonStr",
                               "passStr",
                               "setColor",
                               "setFormat",
                               "setMaterial",
                               "setWidth",
                               "setBatteryState",
                               "setRibbonStr",
                               "reflect",
                               "crcInit",
                               "crcSlow",
                               "crcFast",
                               "calcCrc",
                               "compareCrc",
                               "xlate2bin64",
                               "xlate2bin64a",
                               "testBarrAlgUtil",
                               "testBarr",
                               "testArrays",
                               "printCrcTableBarr",
                               "crcTable"};
    // Comparing sets ignores order and duplicates, and a failure shows which names are missing or
    // extra.
    QCOMPARE(exported, QSet<QString>(expected.cbegin(), expected.cend()));
}

QTEST_APPLESS_MAIN(tst_RollchipExports)
#include "tst_rollchipexports.moc"
