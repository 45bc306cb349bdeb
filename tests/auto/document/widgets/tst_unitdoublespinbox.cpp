/*
 * Checks that the unit-aware spin box converts its value, range and step whenever the app-wide
 * unit setting changes, keeps the same physical length through repeated changes, and formats its
 * text in the default locale. Each test sets up a banner field, converts it to the current
 * setting, then changes the setting and reads the box back. init and cleanup reset the units to
 * inches, and cleanup also restores the C locale.
 */
#include "app/config.h"
#include "document/widgets/unitdoublespinbox.h"

#include <QtTest>

class tst_UnitDoubleSpinBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void followsUnitSetting_data();
    void followsUnitSetting();
    void roundTripKeepsLength();
    void largeValueSurvivesShrinkingRange();
    void commaDecimalLocale();

private:
    // A banner length field: 4 to 300 inches in steps of 2, showing 6 inches.
    static void setUpBannerField(UnitDoubleSpinBox &box);
};

void tst_UnitDoubleSpinBox::init()
{
    Config::instance().setUnits(UnitsInches);
}

void tst_UnitDoubleSpinBox::cleanup()
{
    Config::instance().setUnits(UnitsInches);
    QLocale::setDefault(QLocale::c());
}

void tst_UnitDoubleSpinBox::setUpBannerField(UnitDoubleSpinBox &box)
{
    box.setRange(4, 300);
    box.setSingleStep(2);
    box.setValue(6);
    // The numbers above are taken as inches; convertTo brings the box to the current setting.
    QVERIFY(box.convertTo(Config::instance().units()));
}

void tst_UnitDoubleSpinBox::followsUnitSetting_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("step");
    // 6 in is 152.4 mm and 432 pt, at 25.4 mm and 72 pt per inch; range and step scale the same
    // way, e.g. 300 in becomes 7620 mm and 21600 pt.
    QTest::newRow("inches") << int(UnitsInches) << "6.00in" << 4.0 << 300.0 << 2.0;
    QTest::newRow("millimetres") << int(UnitsMillimeters) << "152.40mm" << 101.6 << 7620.0 << 50.8;
    QTest::newRow("points") << int(UnitsPoints) << "432.00pt" << 288.0 << 21600.0 << 144.0;
}

void tst_UnitDoubleSpinBox::followsUnitSetting()
{
    QFETCH(int, units);
    QFETCH(QString, text);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, step);

    UnitDoubleSpinBox box;
    // A new box starts in inches.
    QCOMPARE(box.units(), int(UnitsInches));
    setUpBannerField(box);
    Config::instance().setUnits(units);

    QCOMPARE(box.units(), units);
    QCOMPARE(box.text(), text);
    QCOMPARE(box.minimum(), minimum);
    QCOMPARE(box.maximum(), maximum);
    QCOMPARE(box.singleStep(), step);
    // The millimetre value stays 152.4 whichever unit is shown.
    QCOMPARE(box.millimeterValue(), 152.4);
}

void tst_UnitDoubleSpinBox::roundTripKeepsLength()
{
    UnitDoubleSpinBox box;
    setUpBannerField(box);
    // Five conversions through points and inches end in millimetres with no drift in the text or
    // the range.
    for (int units : {UnitsMillimeters, UnitsPoints, UnitsInches, UnitsPoints, UnitsMillimeters})
        Config::instance().setUnits(units);
    QCOMPARE(box.text(), QStringLiteral("152.40mm"));
    QCOMPARE(box.minimum(), 101.6);
    QCOMPARE(box.maximum(), 7620.0);
}

// Going to a larger unit shrinks the range; the value must be carried over, not clamped first.
void tst_UnitDoubleSpinBox::largeValueSurvivesShrinkingRange()
{
    // The setting is points before the box exists, yet setup still reads its numbers as inches, so
    // the maximum becomes 21600 pt.
    Config::instance().setUnits(UnitsPoints);
    UnitDoubleSpinBox box;
    setUpBannerField(box);
    box.setValue(box.maximum());
    QCOMPARE(box.text(), QStringLiteral("21600.00pt"));
    Config::instance().setUnits(UnitsInches);
    QCOMPARE(box.value(), 300.0);
    QCOMPARE(box.text(), QStringLiteral("300.00in"));
}

void tst_UnitDoubleSpinBox::commaDecimalLocale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    UnitDoubleSpinBox box;
    setUpBannerField(box);
    Config::instance().setUnits(UnitsMillimeters);
    // The German locale shows a comma as the decimal sign; the stored length is unaffected.
    QCOMPARE(box.text(), QStringLiteral("152,40mm"));
    QCOMPARE(box.millimeterValue(), 152.4);
}

QTEST_MAIN(tst_UnitDoubleSpinBox)
#include "tst_unitdoublespinbox.moc"
