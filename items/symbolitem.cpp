/*
 * Shows an SVG document as a canvas item. The bytes in m_svgData are its content, and each render
 * pass recolours them with the display settings' ink and paper colours before loading them into
 * the item's renderer. setSvgData, setSvgBytes, loadSvgFile and clone store bytes and then render;
 * readBody only stores them, leaving rendering to renderSvg, rebuild or setOutputMode. The
 * rendered flag and colours from the last pass let setOutputMode render again only after a failure
 * or a colour change. Sizes are the loaded picture's natural size times the item's scale factors.
 */
#include "symbolitem.h"

#include "items/symbolsvg.h"

#include "document/displaysettings.h"
#include "document/file/boundedread.h"
#include "document/snapsuspension.h"
#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QStyleOptionGraphicsItem>
#include <QSvgRenderer>

#include <cmath>

namespace {

bool isLimit(const QSizeF *maxSize)
{
    // A null pointer or a negative side means no limit; a zero side still counts as a limit.
    return maxSize && maxSize->width() >= 0.0 && maxSize->height() >= 0.0;
}

} // namespace

SymbolItem::SymbolItem(Layer *layer)
    : QGraphicsSvgItem()
    , CanvasItem(this, layer)
{
    // The cache would keep a picture drawn with stale colours and at a stale resolution.
    setCacheMode(QGraphicsItem::NoCache);
}

void SymbolItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (!isSelected()) {
        QGraphicsSvgItem::paint(painter, option, widget);
        return;
    }
    QStyleOptionGraphicsItem unselected(*option);
    // Clearing the selected state stops the base class from drawing its own selection outline, so
    // only paintHighlight marks the selection.
    unselected.state &= ~QStyle::State_Selected;
    QGraphicsSvgItem::paint(painter, &unselected, widget);
    paintHighlight(painter);
}

bool SymbolItem::hasDrawableSize() const
{
    // The unscaled size of the loaded picture.
    const QSizeF natural = QGraphicsSvgItem::boundingRect().size();
    return natural.width() > 0.0 && natural.height() > 0.0 && std::isfinite(natural.width())
           && std::isfinite(natural.height());
}

// Loads prepared bytes into the renderer. A recoloured copy that does not load falls back to the
// bytes as stored; a picture without a usable natural size counts as not loaded.
bool SymbolItem::render(const QByteArray &bytes)
{
    const DisplaySettings &config = DisplaySettings::instance();
    const QColor ink = config.inkColor();
    const QColor paper = config.paperColor();
    // Counts every pass, whether or not it loads.
    ++m_renderCount;
    QSvgRenderer *svgRenderer = renderer();
    bool loaded = false;
    const QByteArray recolored = SymbolSvg::renderBytes(bytes, ink, paper, true);
    if (!recolored.isEmpty())
        loaded = svgRenderer->load(recolored);
    if (!loaded) {
        const QByteArray plain = SymbolSvg::renderBytes(bytes, ink, paper, false);
        // Skips a second load when the plain bytes equal the recoloured ones, because that load
        // has already failed.
        if (!plain.isEmpty() && plain != recolored)
            loaded = svgRenderer->load(plain);
    }
    // Animated documents would repaint the whole poster many times a second.
    if (loaded)
        svgRenderer->setFramesPerSecond(0);
    // An empty element id makes the item show the whole document.
    setElementId(QString());
    // A picture that loads but whose size is zero, negative or not finite counts as a failure.
    m_rendered = loaded && hasDrawableSize();
    // Recorded even after a failure; the cleared rendered flag alone makes setOutputMode try
    // again.
    m_renderedInk = ink;
    m_renderedPaper = paper;
    update();
    return m_rendered;
}

bool SymbolItem::renderSvg()
{
    const bool rendered = render(m_svgData);
    // The rotation origin is updated even when the pass fails.
    updateRotationOrigin();
    return rendered;
}

bool SymbolItem::setSvgData(const QByteArray &bytes)
{
    if (!render(bytes)) {
        // The previous picture stays.
        if (!m_svgData.isEmpty())
            render(m_svgData);
        return false;
    }
    // The bytes are stored only after they render.
    m_svgData = bytes;
    updateRotationOrigin();
    return true;
}

void SymbolItem::fitTo(const QSizeF *maxSize)
{
    if (!isLimit(maxSize))
        return;
    const QSizeF natural = QGraphicsSvgItem::boundingRect().size();
    // For a natural size of 100 × 50 at scale 1 and a limit of 40 × 40, the factor is min(0.4,
    // 0.8) = 0.4, giving 40 × 20.
    const double factor = std::min(maxSize->width() / (scaleX() * natural.width()),
                                   maxSize->height() / (scaleY() * natural.height()));
    // Only shrinks. A zero natural side gives an infinite factor, which is rejected.
    if (std::isfinite(factor) && factor > 0.0 && factor < 1.0)
        scaleBy(factor, factor);
}

bool SymbolItem::setSvgBytes(const QByteArray &bytes, const QSizeF *maxSize)
{
    // Unlike setSvgData, the bytes are stored before rendering, so they stay even when a failure
    // is reported.
    m_svgData = bytes;
    if (!renderSvg()) {
        Dialogs::critical(nullptr, QCoreApplication::translate("SymbolItem", "SVG File Load"),
                          QCoreApplication::translate("SymbolItem", "Could not load image data"));
        return false;
    }
    fitTo(maxSize);
    return true;
}

bool SymbolItem::loadSvgFile(const QString &fileName, const QSizeF *maxSize)
{
    QString path = fileName;
    if (!QFileInfo::exists(path)) {
        const QFileInfo info(fileName);
        // Retries with hyphens in the file name, not the directory, replaced by underscores:
        // "a-b.svg" becomes "a_b.svg".
        path = info.dir().filePath(info.fileName().replace(QLatin1Char('-'), QLatin1Char('_')));
    }
    QFile file(path);
    if (!file.exists() || file.size() > SymbolSvg::maximumBytes || !file.open(QIODevice::ReadOnly))
        return false;
    // Reads one byte past the limit, so content that grew after the size check is still caught.
    const QByteArray bytes = file.read(SymbolSvg::maximumBytes + 1);
    file.close();
    if (bytes.size() > SymbolSvg::maximumBytes)
        return false;
    // Stored before rendering; a failure returns false without a dialog and keeps these bytes.
    m_svgData = bytes;
    if (!renderSvg())
        return false;
    fitTo(maxSize);
    return true;
}

CanvasItem *SymbolItem::clone(Layer *layer) const
{
    auto *copy = new SymbolItem(layer);
    // The bytes are copied as they are, even when they do not render here, so that a copy never
    // loses the document.
    copy->m_svgData = m_svgData;
    copy->renderSvg();
    copy->copyCommonFrom(*this);
    // Runs again because the common state has been copied after renderSvg set the origin.
    copy->updateRotationOrigin();
    return copy;
}

bool SymbolItem::readBody(QDataStream &stream, uint version)
{
    // Only these two record versions are accepted.
    if (version != firstRecordVersion && version != recordVersion)
        return false;
    QByteArray bytes;
    if (!BoundedRead::readByteArray(stream, bytes, SymbolSvg::maximumBytes))
        return false;
    // Not rendered here; the item stays unrendered until renderSvg runs, directly or through
    // rebuild or setOutputMode.
    m_svgData = bytes;
    return true;
}

void SymbolItem::write(QDataStream &stream) const
{
    CanvasItem::write(stream);
    // The SVG bytes follow the common record.
    stream << m_svgData;
}

QSizeF SymbolItem::size() const
{
    const QSizeF natural = QGraphicsSvgItem::boundingRect().size();
    return QSizeF(natural.width() * scaleX(), natural.height() * scaleY());
}

void SymbolItem::setSize(const QSizeF &size)
{
    const QSizeF natural = QGraphicsSvgItem::boundingRect().size();
    // With a zero natural side, the requested size itself becomes the factor; otherwise a natural
    // width of 20 and a requested width of 30 give 1.5.
    const double factorX = natural.width() > 0.0 ? size.width() / natural.width() : size.width();
    const double factorY
        = natural.height() > 0.0 ? size.height() / natural.height() : size.height();
    // A scale that is not a finite positive number would make the poster unreadable when saved.
    if (!std::isfinite(factorX) || !std::isfinite(factorY) || !(factorX > 0.0) || !(factorY > 0.0))
        return;
    CanvasItem::setScale(QPointF(factorX, factorY));
}

void SymbolItem::setOutputMode(bool on)
{
    // A symbol without a document (one being read) has nothing to render yet.
    const DisplaySettings &config = DisplaySettings::instance();
    const bool colorsChanged
        = config.inkColor() != m_renderedInk || config.paperColor() != m_renderedPaper;
    // Renders only when there are bytes and the last pass failed or the colours have changed.
    if (!m_svgData.isEmpty() && (!m_rendered || colorsChanged))
        renderSvg();
    CanvasItem::setOutputMode(on);
}

bool SymbolItem::rebuild()
{
    return renderSvg();
}

void SymbolItem::normalizeTransform()
{
    // Only the translation is moved into the position.
    moveTranslationIntoPosition();
}

QVariant SymbolItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The change is filtered before the base class sees it.
    return QGraphicsSvgItem::itemChange(change, filterItemChange(change, value));
}

void SymbolItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    requestMenu(event->screenPos());
    // Accepting stops the event from reaching items below.
    event->accept();
}

void SymbolItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // A double click opens the same menu as a right click.
    requestMenu(event->screenPos());
    event->accept();
}
