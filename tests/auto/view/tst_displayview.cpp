/*
 * Exercises DisplayView's zoom steps, the lower limit set by fitZoom, the view transform that
 * follows the zoom, and mouse wheel handling, where sendWheel delivers synthetic wheel events to
 * the middle of the viewport. Wheel input counts in notches of 120 angle units, with Control
 * zooming and no modifier scrolling.
 */
#include "app/config.h"
#include "document/scene.h"
#include "view/displayview.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

class tst_DisplayView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zoomSteps_data();
    void zoomSteps();
    void zoomOutStopsAtFit();
    void transformFollowsZoom();
    void wheelWithControlZooms();
    void wheelScrollsByNotches();
    void smallWheelDeltasAddUp();

private:
    static void sendWheel(DisplayView &view, int delta, Qt::KeyboardModifiers modifiers);
};

void tst_DisplayView::sendWheel(DisplayView &view, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF centre = view.viewport()->rect().center();
    // Only the angle delta is set; the pixel delta stays empty.
    QWheelEvent event(centre, view.viewport()->mapToGlobal(centre), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
}

void tst_DisplayView::zoomSteps_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("zoomedIn");
    QTest::addColumn<double>("zoomedOut");

    // From a zoom between two steps, zooming lands on the neighbouring steps, 1.2 and 1.1 for
    // 1.15; at 10 zooming in stays put.
    QTest::newRow("from 100 %") << 1.0 << 1.1 << 0.9;
    QTest::newRow("between steps") << 1.15 << 1.2 << 1.1;
    QTest::newRow("at the top") << 10.0 << 10.0 << 9.0;
}

void tst_DisplayView::zoomSteps()
{
    QFETCH(double, start);
    // A poster so large that the fitting zoom never holds zooming out back here.
    Scene scene;
    scene.setPosterSize(QSizeF(10000, 10000));
    DisplayView view;
    view.setScene(&scene);
    view.resize(400, 400);
    view.setZoom(start);
    view.zoomIn();
    QTEST(view.zoom(), "zoomedIn");
    view.setZoom(start);
    view.zoomOut();
    QTEST(view.zoom(), "zoomedOut");
}

void tst_DisplayView::zoomOutStopsAtFit()
{
    Scene scene;
    scene.setPosterSize(QSizeF(1000, 1000));
    DisplayView view;
    view.setScene(&scene);
    view.resize(400, 400);
    const double fit = view.fitZoom();
    // A 1000 mm square in 400 pixels fits below 0.2, so one zoomOut from 0.2 is clamped to the fit
    // and a second one neither changes the zoom nor emits zoomChangedSignal.
    QVERIFY(fit > 0.0 && fit < 0.2);

    view.setZoom(0.2);
    view.zoomOut();
    QCOMPARE(view.zoom(), fit);
    QSignalSpy zoomChanged(&view, &DisplayView::zoomChangedSignal);
    view.zoomOut();
    QCOMPARE(view.zoom(), fit);
    QCOMPARE(zoomChanged.count(), 0);
}

void tst_DisplayView::transformFollowsZoom()
{
    DisplayView view;
    QSignalSpy zoomChanged(&view, &DisplayView::zoomChangedSignal);
    view.setZoom(2.0);
    // The scale is the zoom times 96 pixels per 25.4 mm; setting the same zoom again emits no
    // further signal.
    QCOMPARE(view.transform().m11(), 2.0 * 96.0 / 25.4);
    QCOMPARE(view.transform().m22(), 2.0 * 96.0 / 25.4);
    view.setZoom(2.0);
    QCOMPARE(zoomChanged.count(), 1);
}

void tst_DisplayView::wheelWithControlZooms()
{
    Scene scene;
    scene.setPosterSize(QSizeF(10000, 10000));
    DisplayView view;
    view.setScene(&scene);
    view.resize(400, 400);
    // Three notches with Control from the starting zoom reach 1.25, and one notch back gives 1.2.
    sendWheel(view, 3 * 120, Qt::ControlModifier);
    QCOMPARE(view.zoom(), 1.25);
    sendWheel(view, -120, Qt::ControlModifier);
    QCOMPARE(view.zoom(), 1.2);
}

void tst_DisplayView::wheelScrollsByNotches()
{
    Scene scene;
    scene.setPosterSize(QSizeF(200, 2000));
    DisplayView view;
    view.setScene(&scene);
    view.resize(300, 300);
    view.show();
    QScrollBar *bar = view.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    const int range = bar->maximum() - bar->minimum();
    sendWheel(view, 3 * 120, Qt::NoModifier);
    // Each notch scrolls a 24th of the scroll range, upwards for a positive delta: three notches
    // from the bottom move back round(3 * range / 24).
    QCOMPARE(bar->value(), bar->maximum() - qRound(3 * range / 24.0));
}

void tst_DisplayView::smallWheelDeltasAddUp()
{
    DisplayView view;
    // Three deltas of 40 add up to one notch and one zoom step to 1.1; a further 20 stays below a
    // notch and changes nothing.
    for (int i = 0; i < 3; ++i)
        sendWheel(view, 40, Qt::ControlModifier);
    QCOMPARE(view.zoom(), 1.1);
    sendWheel(view, 20, Qt::ControlModifier);
    QCOMPARE(view.zoom(), 1.1);
}

QTEST_MAIN(tst_DisplayView)
#include "tst_displayview.moc"
