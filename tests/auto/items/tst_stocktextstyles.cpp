/*
 * Checks the table of stock text styles. Each data row names one style by its tag and gives the
 * expected position, optional fields and baseline kind. The test also checks that lookup by name
 * returns that same table entry. Further tests check that the curved styles build the expected
 * baseline paths, and that the shadow offset taken from a font grows with its point size. Optional
 * fields are compared as QVariant, so an empty optional must meet an invalid variant.
 */
#include "items/stocktextstyles.h"

#include <QFont>

#include <QtTest>

// Lets QTest hold the baseline enum in a data column and fetch it with QFETCH.
Q_DECLARE_METATYPE(StockTextStyle::Baseline)

class tst_StockTextStyles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void presets_data();
    void presets();
    void baselineCurves();
    void shadowOffsetFollowsTheDefaultFont_data();
    void shadowOffsetFollowsTheDefaultFont();
};

namespace {

// Turns an optional style field into something a data row can state. An empty optional becomes an
// invalid variant, which the rows spell as `unset`. A set value is wrapped as a QVariant of its
// own type.
template<typename T>
QVariant variant(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

// Unset fields (an invalid variant) keep the default text state's value.
void tst_StockTextStyles::presets_data()
{
    // Each newRow below must stream exactly one value per column, in this order and with these
    // types.
    QTest::addColumn<int>("position");
    QTest::addColumn<QVariant>("effects");
    QTest::addColumn<QVariant>("brushStyle");
    QTest::addColumn<QVariant>("alignment");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("shadowFromFont");
    QTest::addColumn<QVariant>("perspectivePoint");
    QTest::addColumn<QVariant>("deflateAmount");
    QTest::addColumn<StockTextStyle::Baseline>("baseline");

    const QVariant unset;
    // Alignment value given to the three curved styles; every other row leaves alignment unset.
    const QVariant centred(2);
    const auto none = StockTextStyle::Baseline::None;
    const auto effects = [](quint16 code) {
        return QVariant::fromValue(code);
    };
    const auto point = [](double x, double y) {
        return QVariant(QPointF(x, y));
    };
    // In the order the palette lists them.
    QTest::newRow("Basic Text") << 0 << unset << unset << unset << false << false << unset << unset
                                << none;
    QTest::newRow("Outlined Plain")
        << 1 << unset << QVariant(0) << unset << false << false << unset << unset << none;
    QTest::newRow("Outlined Shadow")
        << 2 << effects(0x010) << unset << unset << false << true << unset << unset << none;
    QTest::newRow("Vertical") << 3 << unset << unset << unset << true << false << unset << unset
                              << none;
    QTest::newRow("Arch Up") << 4 << unset << unset << centred << false << false << unset << unset
                             << StockTextStyle::Baseline::ArchUp;
    QTest::newRow("Arch Down") << 5 << unset << unset << centred << false << false << unset << unset
                               << StockTextStyle::Baseline::ArchDown;
    QTest::newRow("Top Perspective") << 6 << effects(0x020) << unset << unset << false << false
                                     << point(0.5, -0.5) << unset << none;
    QTest::newRow("Bottom Perspective") << 7 << effects(0x020) << unset << unset << false << false
                                        << point(0.5, 1.5) << unset << none;
    QTest::newRow("Left Perspective") << 8 << effects(0x020) << unset << unset << false << false
                                      << point(-0.5, 0.5) << unset << none;
    QTest::newRow("Right Perspective") << 9 << effects(0x020) << unset << unset << false << false
                                       << point(1.5, 0.5) << unset << none;
    QTest::newRow("Deflate Top") << 10 << effects(0x200) << unset << unset << false << false
                                 << unset << point(0.5, -0.1) << none;
    QTest::newRow("Deflate Bottom") << 11 << effects(0x200) << unset << unset << false << false
                                    << unset << point(0.5, 1.1) << none;
    QTest::newRow("Ellipse") << 12 << unset << unset << centred << false << false << unset << unset
                             << StockTextStyle::Baseline::Ellipse;
}

void tst_StockTextStyles::presets()
{
    QFETCH(int, position);
    QFETCH(QVariant, effects);
    QFETCH(QVariant, brushStyle);
    QFETCH(QVariant, alignment);
    QFETCH(bool, vertical);
    QFETCH(bool, shadowFromFont);
    QFETCH(QVariant, perspectivePoint);
    QFETCH(QVariant, deflateAmount);
    QFETCH(StockTextStyle::Baseline, baseline);

    // The row's tag is the expected style name, so each tag must match the table entry exactly,
    // case included.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    // Checked on every row so that indexing by position below stays within the table.
    QCOMPARE(stockTextStyles().size(), std::size_t(13));
    const StockTextStyle &style = stockTextStyles()[position];
    QCOMPARE(QString::fromLatin1(style.name), name);
    // Lookup by name must give the very entry held in the table, hence the pointer comparison.
    QCOMPARE(findStockTextStyle(name), &style);
    QCOMPARE(variant(style.effects), effects);
    QCOMPARE(variant(style.brushStyle), brushStyle);
    QCOMPARE(variant(style.alignment), alignment);
    QCOMPARE(style.vertical, vertical);
    QCOMPARE(style.shadowOffsetFromFont, shadowFromFont);
    QCOMPARE(variant(style.perspectivePoint), perspectivePoint);
    QCOMPARE(variant(style.deflateAmount), deflateAmount);
    QCOMPARE(style.baseline, baseline);
}

void tst_StockTextStyles::baselineCurves()
{
    // A straight style has an empty curve. Lookup is case-sensitive: "Basic text" differs from a
    // real name only in case and finds nothing.
    QVERIFY(findStockTextStyle(u"Basic Text")->baselineCurve().isEmpty());
    QVERIFY(!findStockTextStyle(u"Basic text"));

    // A quadratic from (0, 0) to (100, 0) through (50, ∓25) peaks halfway at ∓12.5.
    const QPainterPath up = findStockTextStyle(u"Arch Up")->baselineCurve();
    // Four elements: the starting move, then one cubic segment's end element and its two
    // control-point elements.
    QCOMPARE(up.elementCount(), 4);
    QCOMPARE(QPointF(up.elementAt(0)), QPointF(0, 0));
    QCOMPARE(QPointF(up.elementAt(3)), QPointF(100, 0));
    QCOMPARE(up.pointAtPercent(0.5), QPointF(50, -12.5));
    const QPainterPath down = findStockTextStyle(u"Arch Down")->baselineCurve();
    QCOMPARE(down.pointAtPercent(0.5), QPointF(50, 12.5));

    const QPainterPath ellipse = findStockTextStyle(u"Ellipse")->baselineCurve();
    // The ellipse curve spans a 100 by 100 box whose top-left corner lies at (50, 50).
    QCOMPARE(ellipse.boundingRect(), QRectF(50, 50, 100, 100));
}

void tst_StockTextStyles::shadowOffsetFollowsTheDefaultFont_data()
{
    // Offsets for one font family at rising point sizes. QFont reports a point size of -1 once a
    // pixel size is set, and that row expects a zero offset.
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QPointF>("offset");
    QTest::newRow("12 pt") << 12 << QPointF(0, 0);
    QTest::newRow("24 pt") << 24 << QPointF(1, 1);
    QTest::newRow("47 pt") << 47 << QPointF(1, 1);
    QTest::newRow("72 pt") << 72 << QPointF(3, 3);
    QTest::newRow("sized in pixels") << -1 << QPointF(0, 0);
}

void tst_StockTextStyles::shadowOffsetFollowsTheDefaultFont()
{
    QFETCH(int, pointSize);
    QFETCH(QPointF, offset);
    // A named family keeps the expected offsets from depending on the platform's default font.
    QFont font(QStringLiteral("Liberation Sans"));
    if (pointSize > 0)
        font.setPointSize(pointSize);
    else
        font.setPixelSize(40);
    QCOMPARE(StockTextStyle::shadowOffsetFor(font), offset);
}

QTEST_MAIN(tst_StockTextStyles)
#include "tst_stocktextstyles.moc"
