/*
 * Tests ChartAxis's pure helpers: nice rounding, the value-axis range, value and category labels,
 * the pie total, parsing text to a value, and the choice of whether a series is drawn. It also
 * tests ChartFontFit::fittedPointSize with a fake measure. Many rows feed infinity, NaN or doubles
 * near the largest value, checking that the helpers end with empty, zero or clamped results.
 */
#include "items/chart/chartaxis.h"
#include "items/chart/chartfontfit.h"

#include <QTest>

#include <cmath>
#include <limits>

using ChartAxis::Values;

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
const double notANumber = std::numeric_limits<double>::quiet_NaN();

// Builds the expected labels as first + k * step in fixed notation; for example, numbers(0, 0.2,
// 16, 1) gives "0.0" up to "3.0". The rounding to decimals hides binary error such as 3 * 0.2.
QStringList numbers(double first, double step, int count, int decimals)
{
    QStringList labels;
    for (int k = 0; k < count; ++k)
        labels.append(QString::number(first + k * step, 'f', decimals));
    return labels;
}

} // namespace

class tst_ChartAxis : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void niceRounding_data();
    void niceRounding();
    void axisRange_data();
    void axisRange();
    void valueLabels_data();
    void valueLabels();
    void categoryLabels();
    void pieTotal();
    void valueOfText_data();
    void valueOfText();
    void drawsSeries_data();
    void drawsSeries();
    void fontFit_data();
    void fontFit();
};

void tst_ChartAxis::niceRounding_data()
{
    QTest::addColumn<bool>("up");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    // Floors move down and ceilings up, so negatives mirror positives: floor -37 gives -38, and
    // ceil -0.37 gives -0.36.
    QTest::newRow("floor 37") << false << 37.0 << 36.0;
    QTest::newRow("floor 123") << false << 123.0 << 120.0;
    QTest::newRow("floor 3.3") << false << 3.3 << 3.2;
    QTest::newRow("floor 15") << false << 15.0 << 15.0;
    QTest::newRow("floor -37") << false << -37.0 << -38.0;
    QTest::newRow("ceil 110") << true << 110.0 << 110.0;
    QTest::newRow("ceil 0.37") << true << 0.37 << 0.38;
    // In binary, 1.1 * 100 is a hair above 110, yet the ceiling stays 110 rather than jumping a
    // step.
    QTest::newRow("ceil 1.1 x 100, not 120") << true << 1.1 * 100 << 110.0;
    QTest::newRow("ceil 1.1 x 50") << true << 1.1 * 50 << 55.0;
    QTest::newRow("ceil -0.37") << true << -0.37 << -0.36;
    QTest::newRow("zero") << true << 0.0 << 0.0;
    QTest::newRow("infinity stays") << true << infinity << infinity;
    QTest::newRow("minus infinity stays") << false << -infinity << -infinity;
    QTest::newRow("largest double ends") << false << 1.7e308 << 1.7e308;
    // The smallest subnormal double floors to zero.
    QTest::newRow("smallest double ends") << false << 5e-324 << 0.0;
}

void tst_ChartAxis::niceRounding()
{
    QFETCH(bool, up);
    QFETCH(double, value);
    QFETCH(double, expected);
    const double rounded = up ? ChartAxis::niceCeil(value) : ChartAxis::niceFloor(value);
    // Near the top of the double range only a result within 10% below the value is required, not
    // an exact one.
    if (std::isfinite(expected) && expected > 1e300)
        QVERIFY(rounded <= value && rounded > 0.9 * value);
    else
        QCOMPARE(rounded, expected);
    // NaN stays NaN for both roundings, whatever the row.
    QVERIFY(std::isnan(ChartAxis::niceFloor(notANumber)));
    QVERIFY(std::isnan(ChartAxis::niceCeil(notANumber)));
}

void tst_ChartAxis::axisRange_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<int>("maxCount");
    QTest::addColumn<bool>("empty");

    QList<double> fiveToNinetyFive;
    for (int value = 5; value <= 95; value += 10)
        fiveToNinetyFive.append(value);
    // Ten values from 5 to 95; the axis starts at 0 and maxCount is the length of the longest
    // series.
    QTest::newRow("far above zero starts at 0")
        << Values{fiveToNinetyFive} << 0u << 0.0 << 110.0 << 10 << false;
    QTest::newRow("80 to 100") << Values{{80, 90}, {100}} << 0u << 80.0 << 110.0 << 2 << false;
    QTest::newRow("80 to 100 with zero")
        << Values{{80, 100}} << ChartAxis::includeZeroFlag << 0.0 << 110.0 << 2 << false;
    QTest::newRow("all negative") << Values{{-100, -50, -1}} << 0u << -100.0 << 0.0 << 3 << false;
    QTest::newRow("close negatives") << Values{{-100, -90}} << 0u << -100.0 << -95.0 << 2 << false;
    // The 1e99 ends are not compared, because axisRange compares only minimums below 1e90; here
    // only maxCount and emptiness are checked.
    QTest::newRow("no data") << Values{} << 0u << 1e99 << -1e99 << 0 << true;
    QTest::newRow("series without values") << Values{{}, {}} << 0u << 1e99 << -1e99 << 0 << true;
    QTest::newRow("all zero") << Values{{0, 0}} << 0u << 0.0 << 0.0 << 2 << true;
    // Infinity and NaN count as 0, so only the 10 sets the top, giving 11.
    QTest::newRow("inf, nan and 1e309 count as 0")
        << Values{{infinity, notANumber, -infinity, 10}} << 0u << 0.0 << 11.0 << 4 << false;
    QTest::newRow("too large to scale") << Values{{1.7e308}} << 0u << 0.0 << infinity << 1 << true;
}

void tst_ChartAxis::axisRange()
{
    QFETCH(Values, values);
    QFETCH(quint32, flags);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(int, maxCount);
    QFETCH(bool, empty);
    const ChartAxis::Range range = ChartAxis::valueAxisRange(values, flags);
    QCOMPARE(range.maxCount, maxCount);
    QCOMPARE(range.isEmpty(), empty);
    // Skips the end comparison for rows whose ends are sentinels or infinite.
    if (std::isfinite(minimum) && std::fabs(minimum) < 1e90) {
        QCOMPARE(range.minimum, minimum);
        QCOMPARE(range.maximum, maximum);
    }
}

void tst_ChartAxis::valueLabels_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QStringList>("labels");
    // 0 to 100 in steps of 10 gives 11 labels.
    QTest::newRow("0 to 100 by 10") << 0.0 << 100.0 << numbers(0, 10, 11, 0);
    QTest::newRow("0 to 60 by 5") << 0.0 << 60.0 << numbers(0, 5, 13, 0);
    QTest::newRow("80 to 110 by 2") << 80.0 << 110.0 << numbers(80, 2, 16, 0);
    QTest::newRow("0 to 110 by 10") << 0.0 << 110.0 << numbers(0, 10, 12, 0);
    // Zero prints as "0", never "-0".
    QTest::newRow("-10 to 10 without -0") << -10.0 << 10.0 << numbers(-10, 2, 11, 0);
    // Steps that the interval count makes fractional get the decimals they need.
    QTest::newRow("0 to 3 by 0.2") << 0.0 << 3.0 << numbers(0, 0.2, 16, 1);
    QTest::newRow("1 to 5 by 0.25") << 1.0 << 5.0 << numbers(1, 0.25, 17, 2);
    QTest::newRow("0 to 5 by 0.5") << 0.0 << 5.0 << numbers(0, 0.5, 11, 1);
    // 0 to 0.38 in steps of 0.02 gives 20 labels.
    QTest::newRow("0 to 0.38 by 0.02") << 0.0 << 0.38 << numbers(0, 0.02, 20, 2);
    QTest::newRow("3.2 to 4.4 by 0.1") << 3.2 << 4.4 << numbers(3.2, 0.1, 13, 1);
    // An empty, reversed, infinite, NaN or overflowing span gives no labels at all.
    QTest::newRow("empty range") << 5.0 << 5.0 << QStringList();
    QTest::newRow("reversed range") << 5.0 << 1.0 << QStringList();
    QTest::newRow("infinite end") << 0.0 << infinity << QStringList();
    QTest::newRow("nan end") << notANumber << 1.0 << QStringList();
    QTest::newRow("span beyond doubles") << -1.7e308 << 1.7e308 << QStringList();
}

void tst_ChartAxis::valueLabels()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QStringList, labels);
    QCOMPARE(ChartAxis::valueLabels(minimum, maximum), labels);
}

void tst_ChartAxis::categoryLabels()
{
    // Given names are used as they are; with none, there is one letter per value of the longest
    // series, here 3; with no series the list is empty.
    QCOMPARE(ChartAxis::categoryLabels({"x", "y"}, Values{{1, 2, 3}}), QStringList({"x", "y"}));
    QCOMPARE(ChartAxis::categoryLabels({}, Values{{1, 2, 3}, {4}}), QStringList({"A", "B", "C"}));
    QCOMPARE(ChartAxis::categoryLabels({}, Values{}), QStringList());
    // Tiny ranges end too, with labels that tell their steps apart.
    const QStringList tiny = ChartAxis::valueLabels(1e-300, 2e-300);
    QVERIFY(tiny.size() >= 11 && tiny.size() <= 20);
    QVERIFY(tiny.first() != tiny.at(1));
}

void tst_ChartAxis::pieTotal()
{
    // Only the first series counts here: 1 + 2 = 3, while infinity, NaN and the second series' 100
    // add nothing.
    QCOMPARE(ChartAxis::pieTotal(Values{{1, 2, infinity, notANumber}, {100}}), 3.0);
    QCOMPARE(ChartAxis::pieTotal(Values{}), 0.0);
}

void tst_ChartAxis::valueOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("decimal") << "12.5" << 12.5;
    QTest::newRow("negative") << "-3" << -3.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("blanks around") << " 7 " << 7.0;
    // Group separators, words, empty text, inf, nan and overflowing exponents all parse as 0.
    QTest::newRow("group separator") << "1,234.50" << 0.0;
    QTest::newRow("text") << "North" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("inf") << "inf" << 0.0;
    QTest::newRow("-inf") << "-inf" << 0.0;
    QTest::newRow("nan") << "nan" << 0.0;
    QTest::newRow("1e309") << "1e309" << 0.0;
    QTest::newRow("-1e309") << "-1e309" << 0.0;
}

void tst_ChartAxis::valueOfText()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(ChartAxis::valueOfText(text), value);
}

void tst_ChartAxis::drawsSeries_data()
{
    QTest::addColumn<qint32>("type");
    QTest::addColumn<Values>("values");
    QTest::addColumn<bool>("draws");
    QTest::newRow("bars") << 0 << Values{{1, 2}} << true;
    QTest::newRow("no values") << 1 << Values{{}} << false;
    QTest::newRow("all zero") << 2 << Values{{0, 0, 0}} << false;
    // Type 3 is the pie, which is decided by the total; the other types are decided by the axis
    // range.
    QTest::newRow("pie") << 3 << Values{{1, 2}} << true;
    QTest::newRow("pie of zeros") << 3 << Values{{0, 0}} << false;
    // A total of 5 + -5 = 0 leaves nothing to draw.
    QTest::newRow("pie summing to zero") << 3 << Values{{5, -5}} << false;
    // The sum overflows to infinity, so the pie is not drawn.
    QTest::newRow("pie beyond doubles") << 3 << Values{{1.7e308, 1.7e308}} << false;
}

void tst_ChartAxis::drawsSeries()
{
    QFETCH(qint32, type);
    QFETCH(Values, values);
    QFETCH(bool, draws);
    QCOMPARE(ChartAxis::drawsSeries(type, ChartAxis::valueAxisRange(values, 0),
                                    ChartAxis::pieTotal(values)),
             draws);
}

void tst_ChartAxis::fontFit_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<QSizeF>("available");
    QTest::addColumn<int>("intervals");
    QTest::addColumn<bool>("shrinking");
    QTest::addColumn<double>("expected");
    // Line height half the point size, both margins the point size: 10 lines fit 100 units at
    // 100 / 6 points.
    QTest::newRow("shrinks to fit") << 72.0 << QSizeF(100, 100) << 10 << true << 100.0 / 6;
    QTest::newRow("fits already") << 10.0 << QSizeF(100, 100) << 10 << true << 10.0;
    // 100000 lines cannot fit, so the result stops at the floor of 2.
    QTest::newRow("never below 2") << 72.0 << QSizeF(100, 100) << 100000 << true << 2.0;
    QTest::newRow("no room") << 72.0 << QSizeF(0, 100) << 10 << true << 2.0;
    // A NaN start also ends at 2.
    QTest::newRow("not a size") << qQNaN() << QSizeF(100, 100) << 10 << true << 2.0;
    // Metrics that ignore the size keep asking for a hair less: the loop still ends.
    QTest::newRow("metrics that do not shrink")
        << 72.0 << QSizeF(100, 100) << 10 << false << 72.0 * std::pow(100.0 / 100.001, 10);
}

void tst_ChartAxis::fontFit()
{
    QFETCH(double, start);
    QFETCH(QSizeF, available);
    QFETCH(int, intervals);
    QFETCH(bool, shrinking);
    QFETCH(double, expected);
    int calls = 0;
    // Counts calls; the shrinking metrics scale with the point size, while the others stay fixed
    // whatever size is asked for.
    const auto measure = [&](double pointSize) {
        ++calls;
        if (!shrinking)
            return ChartFontFit::Metrics{10.0, 0.0, 0.001};
        return ChartFontFit::Metrics{pointSize / 2, pointSize, pointSize};
    };
    const double fitted
        = ChartFontFit::fittedPointSize(start, available, intervals, intervals, measure);
    // Uses a relative tolerance of 1e-6 and prints the fitted value on failure.
    QVERIFY2(qAbs(fitted - expected) < 1e-6 * expected, qPrintable(QString::number(fitted)));
    // The search never measures more than maxTries times.
    QVERIFY(calls <= ChartFontFit::maxTries);
}

QTEST_GUILESS_MAIN(tst_ChartAxis)
#include "tst_chartaxis.moc"
