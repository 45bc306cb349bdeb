/*
 * Turns SVG bytes into a view-box size and a 64-pixel PNG thumbnail. load clears the previous
 * result first, then checks the byte limit, parses, renders and encodes, and sets the error text
 * at whichever step fails.
 */
#include "symbolpicture.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

bool SymbolPicture::load(const QByteArray &svg)
{
    m_size = {};
    m_thumbnail.clear();
    m_error.clear();
    if (svg.size() > MaximumSvgSize) {
        m_error = QStringLiteral("the drawing is larger than %1 bytes").arg(MaximumSvgSize);
        return false;
    }
    QSvgRenderer renderer(svg);
    const QSizeF size = renderer.viewBoxF().size();
    // The negated comparisons also reject a NaN width or height, not only zero and negative ones.
    if (!renderer.isValid() || !(size.width() > 0) || !(size.height() > 0)) {
        m_error = QStringLiteral("not a drawable SVG with a view box");
        return false;
    }
    // The thumbnail keeps the drawing's proportions, centred on a transparent square.
    QImage image(ThumbnailSize, ThumbnailSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // For a 200 by 100 view box, fitted is 64 by 32 and the target rectangle starts at (0, 16).
    const QSizeF fitted = size.scaled(ThumbnailSize, ThumbnailSize, Qt::KeepAspectRatio);
    const QRectF target((ThumbnailSize - fitted.width()) / 2, (ThumbnailSize - fitted.height()) / 2,
                        fitted.width(), fitted.height());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, target);
    painter.end();

    QBuffer buffer(&m_thumbnail);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        m_error = QStringLiteral("the thumbnail could not be encoded");
        return false;
    }
    // The size is set only on success, so size() stays empty after any failed load.
    m_size = size;
    return true;
}
