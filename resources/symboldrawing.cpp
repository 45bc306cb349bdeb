/*
 * Reads an SVG's view box size, giving an empty size when the data is empty, does not parse, or
 * the box is not finite and positive.
 */
#include "symboldrawing.h"

#include <QSvgRenderer>

#include <cmath>

QSizeF SymbolDrawing::naturalSize(const QByteArray &svg)
{
    if (svg.isEmpty())
        return QSizeF();
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return QSizeF();
    const QSizeF size = renderer.viewBoxF().size();
    const bool usable = std::isfinite(size.width()) && std::isfinite(size.height())
                        && size.width() > 0 && size.height() > 0;
    return usable ? size : QSizeF();
}
