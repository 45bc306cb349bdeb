/*
 * Tests the fixed table of poster sizes and the list model that shows it as text. Each table row
 * is an inch size whose label is empty, "(Cut)" or "(Tiled)", depending on how its width compares
 * with the width of its roll. Copies and millimetre versions keep that label and record their own
 * unit. The model converts all rows to one unit at a time, formats them with no decimals, and must
 * emit dataChanged only after the new suffix is in place.
 */
#include "document/postersize.h"
#include "document/widgets/vexapostersizemodel.h"

#include <QtTest>

class tst_PosterSizes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void labelsMatchTheRolls();
    void copyAndMillimeterSize();
    void modelTexts_data();
    void modelTexts();
    void modelReturnsToInches();
    void modelAnnouncesTextsWithNewSuffix();
    void modelAnswersOnlyDisplayRole();
};

// The label of each row must agree with its width against the width of its roll.
void tst_PosterSizes::labelsMatchTheRolls()
{
    // Walks every row of the table, so any new row must also follow the label rule.
    for (int row = 0; row < Vexa::posterSizeCount; ++row) {
        const Vexa::PosterSize &size = Vexa::posterSizes()[row];
        QCOMPARE(size.units(), int(UnitsInches));
        const millimeters roll = Vexa::rollWidthOf(row);
        // The first five rows share one roll width and all later rows share the other.
        QCOMPARE(roll, row < 5 ? 593.725 : 914.4);
        const millimeters width = toMillimeters(UnitsInches, size.width());
        // The fuzzy compare treats a width that equals the roll width, apart from conversion
        // rounding, as an exact fit with no label.
        const QString expected = qFuzzyCompare(width, roll) ? QString()
                                 : width < roll             ? QStringLiteral("(Cut)")
                                                            : QStringLiteral("(Tiled)");
        QCOMPARE(size.label(), expected);
    }
}

void tst_PosterSizes::copyAndMillimeterSize()
{
    // Row 4 is 44.75 x 58 in. It is copied so that converting the copy leaves the table untouched.
    Vexa::PosterSize points(Vexa::posterSizes()[4]);
    QVERIFY(points.convertTo(UnitsPoints));
    // 44.75 in times 72 gives 3222 pt, and 58 in gives 4176 pt.
    QCOMPARE(points.width(), 44.75 * 72);
    QCOMPARE(points.height(), 58.0 * 72);

    const Vexa::PosterSize copy(points);
    QCOMPARE(copy.units(), int(UnitsPoints));
    QCOMPARE(copy.width(), points.width());
    QCOMPARE(copy.label(), QStringLiteral("(Tiled)"));

    // inMillimeters starts from the point values and goes through their stored unit: 3222 pt
    // becomes 44.75 in, which is 1136.65 mm.
    Vexa::PosterSize metric = Vexa::PosterSize::inMillimeters(points);
    QCOMPARE(metric.width(), 44.75 * 25.4);
    QCOMPARE(metric.height(), 58.0 * 25.4);
    QCOMPARE(metric.label(), QStringLiteral("(Tiled)"));
    // Its unit must say what its numbers are, or converting it scales them a second time.
    QCOMPARE(metric.units(), int(UnitsMillimeters));
    // Converting back divides by 25.4 and returns 44.75 only because the unit was set to
    // millimetres.
    QVERIFY(metric.convertTo(UnitsInches));
    QCOMPARE(metric.width(), 44.75);

    // The table itself is never converted.
    QCOMPARE(Vexa::posterSizes()[4].width(), 44.75);
}

void tst_PosterSizes::modelTexts_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    // Each text is "W unit x H unit", then a space and the label, so an empty label leaves a
    // trailing space. Row 4 shows 44.75 rounded to 45 at zero precision.
    QTest::newRow("inches, as wide as the roll") << int(UnitsInches) << 0 << "23 in x 30 in ";
    QTest::newRow("inches, tiled") << int(UnitsInches) << 4 << "45 in x 58 in (Tiled)";
    QTest::newRow("inches, cut") << int(UnitsInches) << 7 << "30 in x 38 in (Cut)";
    // Row 0 in millimetres: 593.725 rounds to 594, and 30 in is 762 mm.
    QTest::newRow("millimetres") << int(UnitsMillimeters) << 0 << "594 mm x 762 mm ";
    QTest::newRow("millimetres, cut") << int(UnitsMillimeters) << 2 << "432 mm x 559 mm (Cut)";
    // Row 9 in points: 5040 is 70 x 72 and 6480 is 90 x 72.
    QTest::newRow("points, tiled") << int(UnitsPoints) << 9 << "5040 pt x 6480 pt (Tiled)";
}

void tst_PosterSizes::modelTexts()
{
    QFETCH(int, units);
    QFETCH(int, row);
    QFETCH(QString, text);
    VexaPosterSizeModel model;
    // The model holds ten rows and stays at zero decimal places whatever the unit.
    QCOMPARE(model.rowCount(), 10);
    QVERIFY(model.convertTo(units));
    QCOMPARE(model.precision(), 0);
    QCOMPARE(model.data(model.index(row)).toString(), text);
}

void tst_PosterSizes::modelReturnsToInches()
{
    VexaPosterSizeModel model;
    QVERIFY(model.convertTo(UnitsMillimeters));
    // The factor multiplies inch values into the current unit. The later checks are fuzzy so that
    // a factor reached through several conversions passes despite rounding.
    QCOMPARE(model.factor(), 25.4);
    QVERIFY(model.convertTo(UnitsPoints));
    QVERIFY(qFuzzyCompare(model.factor(), 72.0));
    QVERIFY(model.convertTo(UnitsInches));
    QVERIFY(qFuzzyCompare(model.factor(), 1.0));
    // After the round trip, row 5 reads in whole inches again, so the texts carry no leftover
    // scaling.
    QCOMPARE(model.data(model.index(5)).toString(), QStringLiteral("36 in x 46 in "));
}

// Views read the texts while the change is announced, so the suffix must already be the new one.
void tst_PosterSizes::modelAnnouncesTextsWithNewSuffix()
{
    VexaPosterSizeModel model;
    QString lastAnnounced;
    // The lambda rereads row 0 on every dataChanged emission, so lastAnnounced ends up holding the
    // text seen at the last emission.
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [&] { lastAnnounced = model.data(model.index(0)).toString(); });
    QVERIFY(model.convertTo(UnitsMillimeters));
    QCOMPARE(lastAnnounced, QStringLiteral("594 mm x 762 mm "));
}

void tst_PosterSizes::modelAnswersOnlyDisplayRole()
{
    VexaPosterSizeModel model;
    // Any role other than the display role gives an invalid variant, and a valid parent has no
    // rows, as in a flat list.
    QVERIFY(!model.data(model.index(0), Qt::EditRole).isValid());
    QVERIFY(!model.data(model.index(0), Qt::ToolTipRole).isValid());
    QCOMPARE(model.rowCount(model.index(0)), 0);
}

QTEST_MAIN(tst_PosterSizes)
#include "tst_postersizes.moc"
