/*
 * Checks which driver setting name the library picks for a decoded tag under a given ribbon,
 * battery state and colour, material and format adjustments. supply builds tag values by or-ing
 * the material and format codes, plus any extra fields, into bit fields built with bits. Each row
 * decodes its tag, applies the ribbon, battery and three adjustments, and compares what getDrvName
 * yields. init resets the library settings before every row, so a ribbon or adjustment from one
 * row does not carry into the next.
 */
#include "rollchiptesting.h"

#include <QTest>

using namespace RollchipTesting;

namespace {

// Material goes in the bits(29, 8, …) field and format in the bits(23, 6, …) field, so 255 and 63
// are the largest codes they hold; more adds any other fields unchanged.
quint64 supply(uint64_t material, uint64_t format, uint64_t more = 0)
{
    return quint64(bits(29, 8, material) | bits(23, 6, format) | more);
}

// 5 6/16 inch labels on a 3 inch roll.
const uint64_t mcTagGeometry = bits(4, 6, 3) | bits(47, 4, 5) | bits(53, 4, 6);

} // namespace

class tst_RollchipDriverName : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void driverName_data();
    void driverName();
};

void tst_RollchipDriverName::init()
{
    resetSettings();
}

void tst_RollchipDriverName::driverName_data()
{
    QTest::addColumn<QByteArray>("ribbon");
    QTest::addColumn<int>("battery");
    QTest::addColumn<quint64>("tag");
    QTest::addColumn<int>("colorAdjustment");
    QTest::addColumn<int>("materialAdjustment");
    QTest::addColumn<int>("formatAdjustment");
    QTest::addColumn<QByteArray>("setting");

    // Adjustments default to 0, so most rows give only ribbon, battery, tag and expected setting.
    const auto row
        = [](const char *name, const char *ribbon, int battery, quint64 tag, const char *setting,
             int colorAdjustment = 0, int materialAdjustment = 0, int formatAdjustment = 0) {
              QTest::newRow(name) << QByteArray(ribbon) << battery << tag << colorAdjustment
                                  << materialAdjustment << formatAdjustment << QByteArray(setting);
          };

    // Codes outside the tables.
    row("material 0", "Prem Black", 0, supply(0, 1), "Custom 1");
    row("material 0, blackmark labels", "Prem White", 0, supply(0, 27), "Custom 1");
    row("format 0", "Petro", 0, supply(1, 0), "Custom 1");
    // Material 46 is the last one with a setting (see "solid, last material"); 46 plus an
    // adjustment of 1 gives 47, outside the table, hence Custom 1.
    row("material adjusted past the table", "Petro", 0, supply(46, 1), "Custom 1", 0, 1);
    // 5 plus -5 gives material 0, which falls back to Custom 1 like the "material 0" row.
    row("material adjusted to 0", "Petro", 0, supply(5, 1), "Custom 1", 0, -5);
    row("material adjusted below 0", "Petro", 0, supply(1, 1), "Custom 1", 0, -2);
    // Format 31 is still in the table (a pre-cut format below); 31 plus 1 gives 32, outside it.
    row("format adjusted past the table", "Petro", 0, supply(1, 31), "Custom 1", 0, 0, 1);
    // Adding INT32_MAX to the largest codes 255 and 63 and to colour 0 still has to land on Custom
    // 1.
    row("largest codes and adjustments", "Petro", 0, supply(255, 63), "Custom 1", INT32_MAX,
        INT32_MAX, INT32_MAX);
    // 40 minus 39 gives format 1, continuous solid, which with Petro, material 1 and a full
    // battery gives Default.
    row("format adjusted into the table", "Petro", 0, supply(1, 40), "Default", 0, 0, -39);
    // Colour 0 adjusted by -1 gives -1; a negative colour yields Not Supported, even for an MC tag
    // roll further down.
    row("negative colour", "Petro", 0, supply(1, 1), "Not Supported", -1);
    row("smallest colour adjustment", "Petro", 0, supply(1, 1), "Not Supported", INT32_MIN);
    // All 9 bits of the colour field set gives 511, past the colour table, yet the setting is
    // Default: a large colour is not refused the way a negative one is.
    row("colour past its table", "Petro", 0, supply(1, 1, bits(14, 9, 511)), "Default");

    // MC tag rolls win over every ribbon rule.
    row("MC tags", "Petro", 0, supply(1, 3, mcTagGeometry), "MCTags");
    // A Shrink Tube ribbon and a low battery still give MCTags.
    row("MC tags on shrink tube ribbon", "Shrink Tube", 1, supply(1, 3, mcTagGeometry), "MCTags");
    // Adding 1 to the bits(10, 4, …) field breaks the MC tag match, and format 3 then gives
    // BlackMark like the "blackmark sensed" row.
    row("MC tags, other width fraction", "Petro", 0, supply(1, 3, mcTagGeometry | bits(10, 4, 1)),
        "BlackMark");
    // Clears the bits(53, 4, …) field, so the label fraction 6 becomes 0 and the MC tag match
    // fails.
    row("MC tags, other label fraction", "Petro", 0, supply(1, 3, mcTagGeometry & ~bits(53, 4, 15)),
        "BlackMark");
    // Material 2 instead of 1 with the same geometry falls back to BlackMark, so the MC tag match
    // also needs material 1.
    row("MC tags, other material", "Petro", 0, supply(2, 3, mcTagGeometry), "BlackMark");
    row("MC tags, negative colour", "Petro", 0, supply(1, 3, mcTagGeometry), "Not Supported", -1);

    // Continuous solid rolls by material; a low battery steps darkness 1 to 5 up by one.
    row("solid, Prem Black", "Prem Black", 0, supply(1, 1), "Default");
    // Default is stepped up one to Intermediate by the low battery.
    row("solid, Prem Black, low battery", "Prem Black", 1, supply(1, 1), "Intermediate");
    // DieCutLight is not on the darkness scale, so a low battery leaves it unchanged.
    row("solid, die-cut light stays", "Prem Black", 1, supply(20, 1), "DieCutLight");
    row("solid, die-cut", "Prem Black", 0, supply(40, 1), "DieCut");
    row("solid, extra light", "Prem Black", 0, supply(28, 1), "ExtraLight");
    row("solid, extra light, low battery", "Prem Black", 1, supply(28, 1), "Light");
    row("solid, Petro dark", "Petro", 0, supply(17, 1), "Dark");
    row("solid, Petro dark, low battery", "Petro", 1, supply(17, 1), "ExtraDark");
    // Not Supported is likewise left as it is by a low battery, and ExtraDark, at the top of the
    // scale, is not stepped further.
    row("solid, Petro not supported stays", "Petro", 1, supply(11, 1), "Not Supported");
    row("solid, extra dark stays", "Prem Color", 1, supply(11, 1), "ExtraDark");
    row("solid, last material", "Prem Color", 0, supply(46, 1), "Intermediate");
    row("solid, ExChemResist", "ExChemResist", 0, supply(44, 1), "Light");
    row("solid, Prem White", "Prem White", 0, supply(26, 1), "Dark");
    row("solid, Shrink Tube", "Shrink Tube", 0, supply(5, 1), "Default");
    row("solid, Shrink Tube unsupported", "Shrink Tube", 0, supply(1, 1), "Not Supported");
    // A Custom ribbon gives Custom 1 for a supported material regardless of battery, but material
    // 41 gives Not Supported.
    row("solid, Custom", "Custom", 1, supply(5, 1), "Custom 1");
    row("solid, Custom material 41", "Custom", 0, supply(41, 1), "Not Supported");
    // Any battery state other than 0 counts as low: 7 steps Default up to Intermediate like 1
    // does.
    row("battery state above 1 counts as low", "Petro", 7, supply(1, 1), "Intermediate");
    // 16 plus 1 gives material 17, the same Dark as the "solid, Petro dark" row.
    row("material adjusted", "Petro", 0, supply(16, 1), "Dark", 0, 1);

    // Ribbons that decide alone for every other format.
    row("striped, Custom", "Custom", 0, supply(1, 2), "Custom 1");
    row("striped, Shrink Tube", "Shrink Tube", 0, supply(1, 2), "Not Supported");
    row("blackmark, Custom", "Custom", 0, supply(1, 3), "Custom 1");

    row("striped, Prem Black", "Prem Black", 0, supply(1, 2), "Default");
    row("striped, Prem Color, low battery", "Prem Color", 1, supply(46, 2), "Intermediate");
    row("striped, ExChemResist, low battery", "ExChemResist", 1, supply(5, 2), "Intermediate");
    row("striped, Prem White", "Prem White", 0, supply(5, 2), "Default");
    row("striped, Petro", "Petro", 0, supply(1, 2), "Dark");
    row("striped, Petro, low battery", "Petro", 1, supply(46, 2), "ExtraDark");

    row("blackmark sensed", "Petro", 0, supply(5, 3), "BlackMark");
    row("blackmark sensed, low battery", "Prem White", 1, supply(5, 3), "BlackMark");

    row("blackmark labels, Prem Black", "Prem Black", 0, supply(5, 27), "BlackMark");
    row("blackmark labels, Prem Color", "Prem Color", 1, supply(5, 27), "BlackMark");
    row("blackmark labels, Prem White", "Prem White", 0, supply(5, 27), "Not Supported");
    row("blackmark labels, Petro", "Petro", 0, supply(5, 27), "Not Supported");
    row("blackmark labels, ExChemResist", "ExChemResist", 0, supply(5, 27), "Not Supported");
    // Format 26 adjusted by 1 gives 27, the blackmark-labels format, so the adjusted format is
    // what counts, not the stored one.
    row("blackmark labels by adjustment", "Prem Black", 0, supply(5, 26), "BlackMark", 0, 0, 1);

    // Pre-cut labels.
    row("die-cut, Prem Black vinyl", "Prem Black", 0, supply(40, 5), "DieCut");
    row("die-cut, Prem Black light", "Prem Black", 0, supply(20, 5), "DieCutLight");
    row("die-cut, Prem Black material 8", "Prem Black", 1, supply(8, 5), "DieCutLight");
    row("die-cut, Prem Black unsupported", "Prem Black", 0, supply(4, 5), "Not Supported");
    row("die-cut, Petro", "Petro", 0, supply(40, 5), "Not Supported");
    row("die-cut, ExChemResist vinyl", "ExChemResist", 0, supply(40, 5), "Not Supported");
    row("die-cut, ExChemResist material 10", "ExChemResist", 0, supply(10, 5), "DieCutLight");
    // Formats 4, 5 and 31 are all treated as pre-cut labels in these rows.
    row("die-cut, Prem White material 3", "Prem White", 0, supply(3, 31), "DieCutLight");
    row("die-cut, Prem Color material 2", "Prem Color", 0, supply(2, 4), "DieCutLight");
    row("die-cut, Prem Color unsupported", "Prem Color", 0, supply(46, 4), "Not Supported");
}

void tst_RollchipDriverName::driverName()
{
    QFETCH(QByteArray, ribbon);
    QFETCH(int, battery);
    QFETCH(quint64, tag);
    QFETCH(int, colorAdjustment);
    QFETCH(int, materialAdjustment);
    QFETCH(int, formatAdjustment);
    QFETCH(QByteArray, setting);

    // The tag must decode without error before any setter runs; decodeQuietly keeps the library's
    // trace lines out of the test output.
    QCOMPARE(decodeQuietly(tagText(tag)), ROLLCHIP_OK);
    setRibbonStr(ribbon.constData());
    setBatteryState(battery);
    setColor(colorAdjustment);
    setMaterial(materialAdjustment);
    setFormat(formatAdjustment);
    // quietText wraps the getDrvName call so its field-reading trace does not interfere, and its
    // returned name is compared with the expected setting.
    QCOMPARE(quietText(getDrvName), setting);
}

QTEST_APPLESS_MAIN(tst_RollchipDriverName)
#include "tst_rollchipdrivername.moc"
