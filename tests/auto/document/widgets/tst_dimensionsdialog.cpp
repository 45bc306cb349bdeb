/*
 * Drives DimensionsDialog through its spin boxes, found by object name, to check unit conversion,
 * the change mask, the proportion lock, and which fields stay editable. Geometry goes in and comes
 * back in millimetres, while the boxes show the chosen unit.
 */
#include "document/units.h"
#include "document/widgets/dimensionsdialog.h"

#include <QDoubleSpinBox>
#include <QTest>
#include <QToolButton>

#include <cmath>

class tst_DimensionsDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fillsInTheUnitAndCountsNoChange();
    void proportionLock_data();
    void proportionLock();
    void lockedItemOnlyShows();

private:
    // Returns nullptr when no spin box has that object name.
    static QDoubleSpinBox *box(DimensionsDialog &dialog, const char *name)
    {
        return dialog.findChild<QDoubleSpinBox *>(QLatin1String(name));
    }
};

void tst_DimensionsDialog::fillsInTheUnitAndCountsNoChange()
{
    DimensionsDialog dialog;
    const int inches = UnitsInches;
    // x is 25.4 mm, one inch, so the inch box shows 1; nothing has been edited yet, so the change
    // mask is 0.
    dialog.setItemGeometry({30.0, 25.4, 50.8, 254.0, 127.0}, inches, true, true);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Dimensions"));
    QCOMPARE(dialog.changeMask(), 0u);
    QCOMPARE(box(dialog, "xSpinBox")->value(), fromMillimeters(inches, 25.4));
    QCOMPARE(box(dialog, "widthSpinBox")->maximum(), fromMillimeters(inches, 30480.0));
    QCOMPARE(box(dialog, "widthSpinBox")->minimum(), 1.0);
    QCOMPARE(box(dialog, "xSpinBox")->decimals(), unitDecimals(inches));

    // Only y and rotation are edited. A y of 3 inches comes back as 76.2 mm, and the untouched x
    // stays at 25.4 mm.
    box(dialog, "ySpinBox")->setValue(3.0);
    box(dialog, "degreesSpinBox")->setValue(90.0);
    QCOMPARE(dialog.changeMask(), uint(ItemGeometry::Y | ItemGeometry::Rotation));
    const ItemGeometry back = dialog.itemGeometry();
    QVERIFY(qAbs(back.y - 76.2) < 1e-9);
    QVERIFY(qAbs(back.x - 25.4) < 1e-9);
    QCOMPARE(back.rotation, 90.0);
}

void tst_DimensionsDialog::proportionLock_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("newWidth");
    QTest::addColumn<double>("expectedHeight");

    // Going from width 200 to 300 keeps the 2:1 ratio, so the height goes from 100 to 150.
    QTest::newRow("twice as wide") << 200.0 << 100.0 << 300.0 << 150.0;
    // A line or an empty item has no usable ratio: the other side stays as it is.
    QTest::newRow("zero height") << 200.0 << 0.0 << 300.0 << 1.0;
    QTest::newRow("zero width") << 0.0 << 100.0 << 300.0 << 100.0;
}

void tst_DimensionsDialog::proportionLock()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, newWidth);
    QFETCH(double, expectedHeight);

    DimensionsDialog dialog;
    const int units = UnitsMillimeters;
    dialog.setItemGeometry({0.0, 10.0, 10.0, width, height}, units, true, true);
    // The lock is checked before the width changes, so the height follows the edit.
    dialog.findChild<QToolButton *>(QStringLiteral("lockButton"))->setChecked(true);
    box(dialog, "widthSpinBox")->setValue(fromMillimeters(units, newWidth));
    const ItemGeometry back = dialog.itemGeometry();
    QVERIFY(std::isfinite(back.width) && std::isfinite(back.height));
    QVERIFY(back.width > 0 && back.height > 0);
    // The expected height is passed through the unit and back, so only rounding within 0.01 mm is
    // allowed.
    QVERIFY2(qAbs(back.height - toMillimeters(units, fromMillimeters(units, expectedHeight)))
                 < 0.01,
             qPrintable(QString::number(back.height)));
}

void tst_DimensionsDialog::lockedItemOnlyShows()
{
    DimensionsDialog dialog;
    // With the third argument false, all four position and size boxes are disabled; with the
    // fourth false, x stays editable while width and rotation do not.
    dialog.setItemGeometry({0.0, 10.0, 10.0, 20.0, 20.0}, UnitsInches, false, true);
    for (const char *name : {"xSpinBox", "ySpinBox", "widthSpinBox", "heightSpinBox"})
        QVERIFY2(!box(dialog, name)->isEnabled(), name);
    dialog.setItemGeometry({0.0, 10.0, 10.0, 20.0, 20.0}, UnitsInches, true, false);
    QVERIFY(box(dialog, "xSpinBox")->isEnabled());
    QVERIFY(!box(dialog, "widthSpinBox")->isEnabled());
    QVERIFY(!box(dialog, "degreesSpinBox")->isEnabled());
}

QTEST_MAIN(tst_DimensionsDialog)
#include "tst_dimensionsdialog.moc"
