/*
 * Checks Ruler's choice of numbered step and subdivisions from the pixels per unit, the rescaling
 * of lengths when units change, that degenerate sizes still render, the clamping of the zero
 * position, the grey shading past the poster end and the fixed pattern of tick lengths.
 */
#include "view/ruler.h"

#include <QImage>
#include <QTest>

class tst_Ruler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layout_data();
    void layout();
    void unitChangeScalesLengths();
    void noSizeDoesNotHang_data();
    void noSizeDoesNotHang();
    void zeroPositionCountsOnlyBeforeStart();
    void shadeBeyondPosterEnd();
    void tickLengths_data();
    void tickLengths();
};

void tst_Ruler::layout_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("lengthPixels");
    QTest::addColumn<qreal>("size");
    QTest::addColumn<qreal>("documentSize");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("subdivisions");

    // Rows name unit 0 as inches and 2 as millimetres. 960 pixels over 10 inches is 96 per inch
    // and shows sixteenths, 60 per inch shows eighths, 1 pixel per millimetre numbers every 100,
    // and 0.5 per millimetre numbers every 250 with fifths.
    QTest::newRow("inches at 96 px show sixteenths") << 0 << 960 << 10.0 << 10.0 << 1 << 16;
    QTest::newRow("inches at 60 px show eighths") << 0 << 600 << 10.0 << 10.0 << 1 << 8;
    QTest::newRow("1000 mm at 1 px numbers every 100")
        << 2 << 1000 << 1000.0 << 1000.0 << 100 << 10;
    QTest::newRow("250 step has five subdivisions") << 2 << 1000 << 2000.0 << 1000.0 << 250 << 5;
}

void tst_Ruler::layout()
{
    QFETCH(int, units);
    QFETCH(int, lengthPixels);
    QFETCH(qreal, size);
    QFETCH(qreal, documentSize);

    Ruler ruler(Qt::Horizontal, units);
    ruler.resize(lengthPixels, 20);
    ruler.setSize(size);
    ruler.setDocumentSize(documentSize);
    QTEST(ruler.step(), "step");
    QTEST(ruler.subdivisions(), "subdivisions");
}

void tst_Ruler::unitChangeScalesLengths()
{
    Ruler ruler(Qt::Vertical, UnitsInches);
    ruler.resize(20, 500);
    ruler.setSize(10.0);
    ruler.setDocumentSize(20.0);
    ruler.setUnits(UnitsMillimeters);
    // 10 and 20 inches become 254 and 508 mm; the points value is compared within a tolerance as
    // the conversion from millimetres may not give exactly 720.
    QCOMPARE(ruler.size(), 254.0);
    QCOMPARE(ruler.documentSize(), 508.0);
    QCOMPARE(ruler.subdivisions(), 10);
    ruler.setUnits(UnitsPoints);
    QVERIFY(qAbs(ruler.size() - 720.0) < 1e-9);
}

void tst_Ruler::noSizeDoesNotHang_data()
{
    QTest::addColumn<int>("lengthPixels");
    QTest::addColumn<qreal>("size");

    // Zero pixels and zero, negative, tiny and huge lengths must all render and keep step at least
    // 1.
    QTest::newRow("no pixels") << 0 << 10.0;
    QTest::newRow("no size") << 500 << 0.0;
    QTest::newRow("negative size") << 500 << -3.0;
    QTest::newRow("tiny size") << 500 << 1e-300;
    QTest::newRow("huge size") << 500 << 1e300;
}

void tst_Ruler::noSizeDoesNotHang()
{
    QFETCH(int, lengthPixels);
    QFETCH(qreal, size);
    Ruler ruler(Qt::Horizontal, UnitsMillimeters);
    ruler.resize(lengthPixels, 20);
    ruler.setSize(size);
    ruler.setDocumentSize(size);
    // The image is at least one pixel wide, as a zero-width QImage is null.
    QImage image(qMax(lengthPixels, 1), 20, QImage::Format_ARGB32);
    ruler.render(&image);
    QVERIFY(ruler.step() >= 1);
}

void tst_Ruler::zeroPositionCountsOnlyBeforeStart()
{
    Ruler ruler(Qt::Horizontal, UnitsMillimeters);
    ruler.translateRuler(QPoint(-200, 40));
    // A negative x becomes the zero position; a later positive x gives 0 rather than adding to
    // -200, and the y value plays no part for a horizontal ruler.
    QCOMPARE(ruler.zeroPosition(), -200);
    ruler.translateRuler(QPoint(35, 0));
    QCOMPARE(ruler.zeroPosition(), 0);
}

void tst_Ruler::shadeBeyondPosterEnd()
{
    Ruler ruler(Qt::Horizontal, UnitsMillimeters);
    ruler.resize(400, 20);
    ruler.setSize(400.0);
    ruler.setDocumentSize(300.0);
    // Selection at -100 keeps selection marks off the picture. With one pixel per millimetre, x
    // 350 lies past the 300 mm poster and is grey while x 250 is not; a 500 mm poster removes the
    // shading.
    ruler.setSelectionStart(-100);
    ruler.setSelectionEnd(-100);
    QImage image(400, 20, QImage::Format_ARGB32);
    ruler.render(&image);
    QCOMPARE(QColor(image.pixel(350, 3)), QColor(Qt::gray));
    QVERIFY(QColor(image.pixel(250, 3)) != QColor(Qt::gray));

    ruler.setDocumentSize(500.0);
    ruler.render(&image);
    QVERIFY(QColor(image.pixel(350, 3)) != QColor(Qt::gray));
}

void tst_Ruler::tickLengths_data()
{
    QTest::addColumn<int>("subdivisions");
    QTest::addColumn<QList<int>>("lengths");

    // Index 0 always has length 8; in sixteenths the half, the quarters, the eighths and the rest
    // get 6, 5, 4 and 3, and in tenths only the middle tick is longer than the others.
    QTest::newRow("sixteenths") << 16 << QList<int>{8, 3, 4, 3, 5, 3, 4, 3, 6, 3, 4, 3, 5, 3, 4, 3};
    QTest::newRow("eighths") << 8 << QList<int>{8, 4, 5, 4, 6, 4, 5, 4};
    QTest::newRow("quarters") << 4 << QList<int>{8, 5, 6, 5};
    QTest::newRow("tenths") << 10 << QList<int>{8, 2, 2, 2, 2, 3, 2, 2, 2, 2};
    QTest::newRow("fifths") << 5 << QList<int>{8, 2, 2, 2, 2};
}

void tst_Ruler::tickLengths()
{
    QFETCH(int, subdivisions);
    QFETCH(QList<int>, lengths);
    for (int index = 0; index < subdivisions; ++index)
        QCOMPARE(Ruler::tickLength(index, subdivisions), lengths.at(index));
}

QTEST_MAIN(tst_Ruler)
#include "tst_ruler.moc"
