#include "barcodelayout.h"

#include "items/barcode/barcodeengine.h"

#include <QFontMetricsF>
#include <QTransform>

#include <algorithm>

namespace {

// Glyphs are made at a large pixel size and scaled down, so they do not depend on the screen's
// resolution or on hinting.
constexpr int referencePixelSize = 1000;
// Linear barcodes show at half their frame height (the stored default aspect), so their text is
// laid out at half width to keep its proportions there.
constexpr double linearTextWidthFactor = 0.5;

QRectF barsBounds(const QVector<QRectF> &bars)
{
    QRectF bounds;
    for (const QRectF &bar : bars)
        bounds = bounds.isNull() ? bar : bounds.united(bar);
    return bounds;
}

// Maps `from` onto `to`, each axis on its own.
QTransform mapping(const QRectF &from, const QRectF &to)
{
    const double sx = to.width() / from.width();
    const double sy = to.height() / from.height();
    return QTransform(sx, 0.0, 0.0, sy, to.left() - from.left() * sx, to.top() - from.top() * sy);
}

QPainterPath textPath(const BarcodeTextOptions &options, const QRectF &band)
{
    QFont font = options.font;
    font.setPixelSize(referencePixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(font);
    const double lineHeight = metrics.ascent() + metrics.descent();
    const double advance = metrics.horizontalAdvance(options.text);
    if (!(lineHeight > 0.0) || !(advance > 0.0))
        return QPainterPath();

    double heightScale = band.height() / lineHeight;
    double widthScale = heightScale * linearTextWidthFactor;
    // A long text is made smaller rather than running past the bars.
    if (advance * widthScale > band.width()) {
        const double shrink = band.width() / (advance * widthScale);
        heightScale *= shrink;
        widthScale *= shrink;
    }
    const double width = advance * widthScale;
    double left = band.left() + (band.width() - width) / 2.0;
    if (options.alignment == 1)
        left = band.left();
    else if (options.alignment == 2)
        left = band.right() - width;
    const double top = options.textAbove ? band.bottom() - lineHeight * heightScale : band.top();

    QPainterPath glyphs;
    glyphs.addText(0.0, metrics.ascent(), font, options.text);
    return QTransform(widthScale, 0.0, 0.0, heightScale, left, top).map(glyphs);
}

} // namespace

QPainterPath BarcodeLayout::symbolPath(const BarcodeSymbol &symbol, bool twoDimensional,
                                       const BarcodeTextOptions &text)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const QRectF bounds = barsBounds(symbol.bars);
    if (!(bounds.width() > 0.0) || !(bounds.height() > 0.0))
        return path;

    QRectF target = frame();
    QRectF band;
    const bool showText = !twoDimensional && text.printText && !text.text.trimmed().isEmpty();
    if (twoDimensional) {
        const double fit = frameSize / std::max(bounds.width(), bounds.height());
        target.setSize(bounds.size() * fit);
    } else if (showText) {
        const double bandHeight = frameSize * textShare;
        const double barsHeight = frameSize - bandHeight - frameSize * textGapShare;
        if (text.textAbove) {
            band = QRectF(0.0, 0.0, frameSize, bandHeight);
            target = QRectF(0.0, frameSize - barsHeight, frameSize, barsHeight);
        } else {
            band = QRectF(0.0, frameSize - bandHeight, frameSize, bandHeight);
            target = QRectF(0.0, 0.0, frameSize, barsHeight);
        }
    }

    const QTransform toFrame = mapping(bounds, target);
    for (const QRectF &bar : symbol.bars)
        path.addRect(toFrame.mapRect(bar));
    if (showText)
        path.addPath(textPath(text, band));
    path.setFillRule(Qt::WindingFill);
    return path;
}
