/*
 * Draws palette icons from sample items. builderIcon() returns the builder's stored icon when
 * there is one. Otherwise it asks the builder for a sample, has sampleThumbnail() fit and paint it
 * into a 64 × 64 pixmap, and stores the result on the builder for later calls.
 */
#include "palette/buildericon.h"

#include "document/canvasitem.h"
#include "items/itembuilder.h"

#include <QBitmap>
#include <QGraphicsItem>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionGraphicsItem>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int thumbnailSize = 64;
// Fitting the larger side to 62 pixels and centring it leaves a one-pixel margin on each side of
// the 64-pixel thumbnail.
constexpr double drawnSize = 62.0;

} // namespace

QPixmap sampleThumbnail(CanvasItem *sample)
{
    if (!sample)
        return {};
    // The sample is in no scene, so resizing it is never snapped to the grid.
    QGraphicsItem *item = sample->graphicsItem();
    const QRectF rect = item->boundingRect();
    const QPointF scale = sample->scale();
    const double width = rect.width() * std::abs(scale.x());
    const double height = rect.height() * std::abs(scale.y());
    // For example, a 124 × 31 item gives factor 0.5 and a 62 × 15.5 drawing.
    const double factor = drawnSize / std::max(width, height);
    // The checks are written with ! so that NaN sizes fail too. An item with both sides zero would
    // make factor infinite.
    if (!(width > 0.0) || !(height > 0.0) || !std::isfinite(factor))
        return {};

    QPixmap pixmap(thumbnailSize, thumbnailSize);
    // Magenta marks the background, which setMask() later turns transparent.
    pixmap.fill(Qt::magenta);
    {
        QPainter painter(&pixmap);
        // Antialiasing is off so that edge pixels are not blended with the magenta, which would
        // leave them out of the mask.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        if (item->type() == TextItemType) {
            // Text is drawn from its own outline, without the item's transform.
            painter.translate((thumbnailSize - factor * rect.width()) / 2.0,
                              (thumbnailSize - factor * rect.height()) / 2.0);
            painter.scale(factor, factor);
            painter.translate(-rect.topLeft());
        } else {
            // The item is resized to its fitted size rather than scaled by the painter, and the
            // new bounds and scale are read back from it.
            sample->setSize(QSizeF(factor * width, factor * height));
            const QRectF resized = item->boundingRect();
            const QPointF resizedScale = sample->scale();
            // A zero scale would make the division below undefined, so no thumbnail is made.
            if (resizedScale.x() == 0.0 || resizedScale.y() == 0.0)
                return {};
            painter.setTransform(item->transform());
            // This translate comes after the item's transform, so it is measured in item units.
            // That is why each pixel offset that centres the drawing is divided by the scale.
            painter.translate((-resized.x() * resizedScale.x()
                               + (thumbnailSize - resized.width() * resizedScale.x()) / 2.0)
                                  / resizedScale.x(),
                              (-resized.y() * resizedScale.y()
                               + (thumbnailSize - resized.height() * resizedScale.y()) / 2.0)
                                  / resizedScale.y());
        }
        const QStyleOptionGraphicsItem option;
        item->paint(&painter, &option, nullptr);
    }
    pixmap.setMask(pixmap.createMaskFromColor(Qt::magenta));
    if (const double angle = sample->rotation(); angle != 0.0)
        pixmap = pixmap.transformed(QTransform().rotate(angle), Qt::FastTransformation);
    return pixmap;
}

QIcon builderIcon(ItemBuilder &builder)
{
    if (!builder.icon().isNull())
        return builder.icon();
    // The sample is deleted when this function returns; only its drawing is kept.
    const std::unique_ptr<CanvasItem> sample(builder.sample());
    const QPixmap thumbnail = sampleThumbnail(sample.get());
    // The empty icon is not stored, so a later call tries the sample again.
    if (thumbnail.isNull())
        return {};
    builder.setIcon(QIcon(thumbnail));
    return builder.icon();
}
