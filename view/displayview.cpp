#include "view/displayview.h"

#include "document/scene.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <array>
#include <cmath>

namespace {

constexpr std::array<double, 60> zoomStepTable{
    0.001, 0.002, 0.0025, 0.003, 0.004, 0.005, 0.006, 0.007, 0.0075, 0.008, 0.009, 0.01,
    0.02,  0.025, 0.03,   0.04,  0.05,  0.06,  0.07,  0.075, 0.08,   0.09,  0.1,   0.2,
    0.25,  0.3,   0.4,    0.5,   0.6,   0.7,   0.75,  0.8,   0.9,    1.0,   1.1,   1.2,
    1.25,  1.3,   1.4,    1.5,   1.6,   1.7,   1.75,  1.8,   1.9,    2.0,   2.2,   2.4,
    2.5,   2.6,   2.8,    3.0,   4.0,   5.0,   6.0,   7.0,   7.5,    8.0,   9.0,   10.0};

constexpr int wheelNotch = 120;

} // namespace

DisplayView::DisplayView(QWidget *parent)
    : QGraphicsView(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setCursor(Qt::ArrowCursor);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setRenderHints(QPainter::RenderHints());
    setFrameShape(QFrame::NoFrame);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    setAcceptDrops(true);
    setTransform(QTransform::fromScale(pixelsPerMillimeterAtZoom1, pixelsPerMillimeterAtZoom1));
}

std::span<const double> DisplayView::zoomSteps()
{
    return zoomStepTable;
}

void DisplayView::setZoom(double zoom)
{
    if (zoom == m_zoom || !(zoom > 0.0) || !std::isfinite(zoom))
        return;
    m_zoom = zoom;
    const double scale = zoom * pixelsPerMillimeterAtZoom1;
    if (transform().m11() != scale || transform().m22() != scale)
        setTransform(QTransform::fromScale(scale, scale));
    Q_EMIT zoomChangedSignal(zoom);
}

void DisplayView::zoomIn()
{
    for (double step : zoomStepTable) {
        if (step > m_zoom) {
            setZoom(step);
            return;
        }
    }
    setZoom(zoomStepTable.back());
}

void DisplayView::zoomOut()
{
    double chosen = zoomStepTable.front();
    for (auto step = zoomStepTable.rbegin(); step != zoomStepTable.rend() - 1; ++step) {
        if (*step < m_zoom) {
            chosen = *step;
            break;
        }
    }
    setZoom(std::max(chosen, fitZoom()));
}

double DisplayView::fitZoom() const
{
    auto poster = qobject_cast<Scene *>(scene());
    if (!poster)
        return m_zoom;
    const QSizeF size = poster->posterSize();
    if (!(size.width() > 0.0) || !(size.height() > 0.0))
        return m_zoom;
    const QSize viewport = maximumViewportSize();
    const double fit = std::min(viewport.height() / size.height(), viewport.width() / size.width());
    return fit > 0.0 ? fit / pixelsPerMillimeterAtZoom1 : m_zoom;
}

void DisplayView::zoomToFit()
{
    const double fit = fitZoom();
    if (fit != m_zoom)
        setZoom(fit);
}

void DisplayView::wheelEvent(QWheelEvent *event)
{
    m_wheelRemainder += event->angleDelta().y();
    const int notches = m_wheelRemainder / wheelNotch;
    m_wheelRemainder -= notches * wheelNotch;
    if (event->modifiers() & Qt::ControlModifier) {
        for (int i = 0; i < notches; ++i)
            zoomIn();
        for (int i = 0; i < -notches; ++i)
            zoomOut();
    } else {
        scrollByNotches(notches);
    }
    event->accept();
}

void DisplayView::scrollByNotches(int notches)
{
    if (notches == 0)
        return;
    QScrollBar *bar = verticalScrollBar();
    const double distance = std::round(notches * double(bar->minimum() - bar->maximum()) / 24.0);
    const int position = std::clamp(bar->value() + int(distance), bar->minimum(), bar->maximum());
    if (position != bar->value())
        bar->setValue(position);
}

void DisplayView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    Q_EMIT sizeChangedSignal();
}
