#include "document/posterrenderer.h"

#include "document/displaysettings.h"
#include "document/scene.h"
#include "document/selectionrectangle.h"

#include <QGraphicsPixmapItem>
#include <QPaintDevice>
#include <QPainter>
#include <QSet>

PosterRenderer::PosterRenderer(Scene *scene)
    : m_scene(scene)
    , m_wasOutputMode(scene->isOutputMode())
    , m_backgroundBrush(scene->backgroundBrush())
{
    DisplaySettings &settings = DisplaySettings::instance();
    m_hadOutputColors = settings.isOutputColors();
    settings.setOutputColors(true);
    m_selected = scene->selectedItems();
    scene->clearSelection();
    scene->setBackgroundBrush(Qt::NoBrush);
    // The paper is painted white by render() itself, only where it is; the paper pixmap would
    // also cost a resample of every pixel of every band.
    for (QGraphicsItem *decoration : {static_cast<QGraphicsItem *>(scene->paperItem()),
                                      static_cast<QGraphicsItem *>(scene->paperWidthItem()),
                                      static_cast<QGraphicsItem *>(scene->selectionRectangle())}) {
        if (decoration && decoration->isVisible()) {
            decoration->setVisible(false);
            m_hidden.append(decoration);
        }
    }
    scene->setOutputMode(true);
}

PosterRenderer::~PosterRenderer()
{
    // The items refresh their colours when the mode is set, so the output colours end first.
    DisplaySettings::instance().setOutputColors(m_hadOutputColors);
    m_scene->setOutputMode(m_wasOutputMode);
    for (QGraphicsItem *decoration : std::as_const(m_hidden))
        decoration->setVisible(true);
    m_scene->setBackgroundBrush(m_backgroundBrush);
    // Setting the mode lets events run, which may have deleted a selected item meanwhile.
    const QList<QGraphicsItem *> present = m_scene->items();
    const QSet<QGraphicsItem *> items(present.cbegin(), present.cend());
    for (QGraphicsItem *item : std::as_const(m_selected)) {
        if (items.contains(item))
            item->setSelected(true);
    }
}

QRectF PosterRenderer::posterRect() const
{
    return QRectF(QPointF(0.0, 0.0), m_scene->posterSize());
}

QList<QRectF> PosterRenderer::paintedRects() const
{
    QList<QRectF> painted;
    const QList<QGraphicsItem *> items = m_scene->items();
    for (const QGraphicsItem *item : items) {
        if (!item->isVisible() || (item->flags() & QGraphicsItem::ItemHasNoContents))
            continue;
        // A hairline's rectangle may have no width or height and still be painted.
        painted.append(item->sceneBoundingRect());
    }
    return painted;
}

QTransform PosterRenderer::transformFor(const QRectF &target, const QRectF &source)
{
    if (source.isEmpty())
        return QTransform();
    QTransform transform;
    transform.translate(target.left(), target.top());
    transform.scale(target.width() / source.width(), target.height() / source.height());
    transform.translate(-source.left(), -source.top());
    return transform;
}

QRectF PosterRenderer::visibleSource(const QPainter *painter, const QTransform &toDevice,
                                     const QRectF &source) const
{
    bool invertible = false;
    const QTransform fromDevice = toDevice.inverted(&invertible);
    if (!invertible)
        return QRectF();
    QRectF deviceRect;
    if (painter->hasClipping())
        deviceRect = painter->combinedTransform().mapRect(painter->clipBoundingRect());
    else if (const QPaintDevice *device = painter->device())
        deviceRect = QRectF(0.0, 0.0, device->width(), device->height());
    if (deviceRect.isEmpty())
        return source;
    // A pixel more on each side, so that strokes and pixels cut by the edge are painted whole.
    const QRectF visible = fromDevice.mapRect(deviceRect.adjusted(-1.0, -1.0, 1.0, 1.0));
    return visible & source;
}

void PosterRenderer::render(QPainter *painter, const QRectF &target, const QRectF &source,
                            Paper paper) const
{
    if (source.isEmpty() || target.isEmpty())
        return;
    const QTransform toTarget = transformFor(target, source);
    const QRectF slice = visibleSource(painter, toTarget * painter->combinedTransform(), source);
    if (slice.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::TextAntialiasing, false);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->setWorldTransform(toTarget, true);
    if (paper == Paper::Paint)
        painter->fillRect(slice & posterRect(), Qt::white);
    // With the same rectangle as target and source the scene adds no transform of its own, so
    // the items land exactly where the painter's transform puts them, band after band.
    m_scene->render(painter, slice, slice, Qt::IgnoreAspectRatio);
    painter->restore();
}
