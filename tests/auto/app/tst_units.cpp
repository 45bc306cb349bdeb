/*
 * Table-driven checks of the unit helpers (names, suffixes, decimals and conversions), of colour
 * text parsing and writing, and of the mapping between stored font weight numbers and
 * QFont::Weight. No widgets are involved, so QTEST_APPLESS_MAIN runs the tests without a
 * QApplication.
 */
#include "app/colortext.h"
#include "app/fontweight.h"
#include "document/units.h"

#include <QTest>

class tst_Units : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unitTable_data();
    void unitTable();
    void unitFactor_data();
    void unitFactor();
    void colorText_data();
    void colorText();
    void fontWeight_data();
    void fontWeight();
};

void tst_Units::unitTable_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("millimetres");
    QTest::addColumn<double>("inUnit");

    // Units are 0 inches, 1 points and 2 millimetres. Each row's "millimetres" and "inUnit" are
    // one length: 25.4 mm is 1 in or 72 pt.
    QTest::newRow("inches") << 0 << "inches"
                            << "in" << 3 << 25.4 << 1.0;
    QTest::newRow("points") << 1 << "points"
                            << "pt" << 0 << 25.4 << 72.0;
    QTest::newRow("millimetres") << 2 << "millimeters"
                                 << "mm" << 1 << 25.4 << 25.4;
    // Any other value, here 7 and -1, falls back to millimetre name, suffix and decimals, and
    // converts with factor 1.
    QTest::newRow("unknown is never converted") << 7 << "millimeters"
                                                << "mm" << 1 << 25.4 << 25.4;
    QTest::newRow("negative unknown") << -1 << "millimeters"
                                      << "mm" << 1 << 3.0 << 3.0;
}

void tst_Units::unitTable()
{
    QFETCH(int, units);
    QFETCH(double, millimetres);
    QFETCH(double, inUnit);

    QTEST(unitName(units), "name");
    QTEST(unitSuffix(units), "suffix");
    QTEST(unitDecimals(units), "decimals");
    QCOMPARE(fromMillimeters(units, millimetres), inUnit);
    // Checking both directions shows that the two conversions are inverses.
    QCOMPARE(toMillimeters(units, inUnit), millimetres);
}

void tst_Units::unitFactor_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("factor");

    QTest::newRow("same") << 1 << 1 << 1.0;
    QTest::newRow("inches to points") << 0 << 1 << 72.0;
    QTest::newRow("inches to millimetres") << 0 << 2 << 25.4;
    QTest::newRow("points to inches") << 1 << 0 << 1.0 / 72.0;
    // Unit 9 counts as millimetres, so the factor to inches is 1/25.4.
    QTest::newRow("unknown counts as 1") << 9 << 0 << 1.0 / 25.4;
}

void tst_Units::unitFactor()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, factor);
    QCOMPARE(::unitFactor(from, to), factor);
}

void tst_Units::colorText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("roundTrips");

    // The pairs show two hex digits each for alpha, red, green and blue in that order; in
    // "#99b4b2b0", 99 is alpha 153.
    QTest::newRow("opaque black") << "#ff000000" << QColor(0, 0, 0, 255) << true;
    QTest::newRow("paper white") << "#ffffffff" << QColor(255, 255, 255, 255) << true;
    QTest::newRow("grid") << "#99b4b2b0" << QColor(180, 178, 176, 153) << true;
    QTest::newRow("selection") << "#8000d1ff" << QColor(0, 209, 255, 128) << true;
    // Upper case is read but written back in lower case, so it does not round-trip.
    QTest::newRow("upper case reads") << "#8000D1FF" << QColor(0, 209, 255, 128) << false;
    // Empty text reads as an invalid colour, and an invalid colour writes as empty text.
    QTest::newRow("empty is invalid") << "" << QColor() << true;
    QTest::newRow("not hexadecimal") << "#ff00gg00" << QColor() << false;
    QTest::newRow("sign inside a pair") << "#ff-10000" << QColor() << false;
    QTest::newRow("too short") << "#ff0000" << QColor() << false;
    QTest::newRow("no hash") << "ff000000" << QColor() << false;
}

void tst_Units::colorText()
{
    QFETCH(QString, text);
    QFETCH(QColor, color);
    QFETCH(bool, roundTrips);

    const QColor read = colorFromText(text);
    // Validity is compared first; rgba is only meaningful when both colours are valid.
    QCOMPARE(read.isValid(), color.isValid());
    if (color.isValid())
        QCOMPARE(read.rgba(), color.rgba());
    if (roundTrips)
        QCOMPARE(colorToText(color), text);
}

void tst_Units::fontWeight_data()
{
    QTest::addColumn<int>("settingsWeight");
    QTest::addColumn<int>("fontWeight");

    // Stored numbers on a 0 to 99 scale map to QFont::Weight: 0 thin, 50 normal, 63 demibold, 75
    // bold, 87 black.
    QTest::newRow("normal") << 50 << int(QFont::Normal);
    QTest::newRow("bold") << 75 << int(QFont::Bold);
    QTest::newRow("thin") << 0 << int(QFont::Thin);
    QTest::newRow("black") << 87 << int(QFont::Black);
    QTest::newRow("demibold") << 63 << int(QFont::DemiBold);
}

void tst_Units::fontWeight()
{
    QFETCH(int, settingsWeight);
    QFETCH(int, fontWeight);
    QCOMPARE(int(FontWeight::fromSettings(settingsWeight)), fontWeight);
    // Converting back must give the same stored number, so each row round-trips.
    QCOMPARE(FontWeight::toSettings(QFont::Weight(fontWeight)), settingsWeight);
}

QTEST_APPLESS_MAIN(tst_Units)
#include "tst_units.moc"
