/*
 * Loads, draws, copies and stores a bitmap picture item. Pictures come in through loadImage from a
 * device or file, or through readBody from a poster record, and both decode through
 * readBoundedImage, which refuses an announced size above maximumPixels before decoding. readBody
 * keeps the record's rotation and transform in m_readPlacement, and the next rebuild applies them
 * while keeping the position. write stores the same body: rotation, transform, a marker and a PNG
 * encoded in memory, as a palette image when only black, white and transparent pixels occur.
 */
#include "pixmapitem.h"

#include "items/twocolorpicture.h"

#include "document/displaysettings.h"
#include "document/file/boundedread.h"
#include "document/snapsuspension.h"
#include "platform/dialogs.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <cmath>

namespace {

// A limit counts only when both components are zero or more; a null pointer or any negative
// component means no fitting.
bool isLimit(const QSizeF *maxSize)
{
    return maxSize && maxSize->width() >= 0.0 && maxSize->height() >= 0.0;
}

// All nine entries must be finite; NaN or infinity in any of them rejects the stored transform.
bool isFinite(const QTransform &transform)
{
    for (double value :
         {transform.m11(), transform.m12(), transform.m13(), transform.m21(), transform.m22(),
          transform.m23(), transform.m31(), transform.m32(), transform.m33()}) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

// Raises the reader's allocation limit for one read to what the pixel cap allows; the pixel
// count is checked before the limit is raised.
class AllocationLimit
{
public:
    AllocationLimit()
        : m_previous(QImageReader::allocationLimit())
    {
        // Megabytes for 4 bytes per pixel at the cap: 64,000,000 × 4 / 1,048,576 truncates to 244,
        // plus one gives 245.
        const int needed = int(PixmapItem::maximumPixels * 4 / (1024 * 1024)) + 1;
        // A previous limit of 0 disables Qt's limit and is left alone; otherwise the limit is only
        // raised, never lowered.
        if (m_previous != 0 && m_previous < needed)
            QImageReader::setAllocationLimit(needed);
    }
    // Restores the previous limit whichever way the read returns.
    ~AllocationLimit() { QImageReader::setAllocationLimit(m_previous); }
    AllocationLimit(const AllocationLimit &) = delete;
    AllocationLimit &operator=(const AllocationLimit &) = delete;

private:
    int m_previous;
};

QImage readBoundedImage(QImageReader &reader)
{
    // The size from the header, known before any pixel is decoded; invalid when the format cannot
    // tell it.
    const QSize announced = reader.size();
    if (announced.isValid()
        && qint64(announced.width()) * qint64(announced.height()) > PixmapItem::maximumPixels)
        return QImage();
    // Without an announced size the cap cannot be checked, so the read runs under the reader's own
    // limit, not raised.
    if (!announced.isValid())
        return reader.read();
    AllocationLimit limit;
    return reader.read();
}

// A two-colour picture (opaque black, opaque white, transparent) as a three-entry palette image,
// which encodes many times faster and smaller than 32-bit pixels; null for any other picture.
QImage asPalette(const QImage &picture)
{
    // ARGB32 gives one QRgb per pixel, so colours can be compared exactly.
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = qRgba(0, 0, 0, 0);
    const QRgb black = qRgba(0, 0, 0, 255);
    const QRgb white = qRgba(255, 255, 255, 255);
    QImage indexed(pixels.size(), QImage::Format_Indexed8);
    if (pixels.isNull() || indexed.isNull())
        return QImage();
    // Index 0 is transparent, 1 black, 2 white; this order sets the byte stored for each pixel.
    indexed.setColorTable({transparent, black, white});
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        uchar *out = indexed.scanLine(y);
        for (int x = 0; x < pixels.width(); ++x) {
            // Any pixel with alpha 0 counts as transparent whatever its colour channels; grey,
            // coloured or partly transparent pixels match nothing and stop the conversion with
            // null.
            const QRgb pixel = qAlpha(in[x]) == 0 ? transparent : in[x];
            if (pixel == transparent)
                out[x] = 0;
            else if (pixel == black)
                out[x] = 1;
            else if (pixel == white)
                out[x] = 2;
            else
                return QImage();
        }
    }
    return indexed;
}

void showLoadError(const char *title, const char *text)
{
    Dialogs::critical(nullptr, QCoreApplication::translate("PixmapItem", title),
                      QCoreApplication::translate("PixmapItem", text));
}

} // namespace

PixmapItem::PixmapItem(Layer *layer)
    : QGraphicsPixmapItem()
    , CanvasItem(this, layer)
{}

QRectF PixmapItem::boundingRect() const
{
    // Exactly the picture: the base class adds half a pixel around selectable items.
    return QRectF(QPointF(0, 0), QSizeF(pixmap().size()));
}

QPainterPath PixmapItem::shape() const
{
    QPainterPath whole;
    whole.addRect(boundingRect());
    return whole;
}

// Smooth filtering follows the item's transformation mode; the highlight is painted over the
// picture.
void PixmapItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::SmoothPixmapTransform,
                           transformationMode() == Qt::SmoothTransformation);
    painter->drawPixmap(offset(), pixmap());
    paintHighlight(painter);
}

bool PixmapItem::loadImage(QIODevice *device, const QSizeF *maxSize)
{
    QImageReader reader(device);
    reader.setAutoDetectImageFormat(true);
    // Formats that honour a background colour fill their transparent areas with white.
    reader.setBackgroundColor(Qt::white);
    // A null device skips reading and goes straight to the error message.
    const QImage image = device ? readBoundedImage(reader) : QImage();
    // Any failure, including a picture over the pixel cap, shows a message and leaves the item
    // unchanged.
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        showLoadError("SVG File Load", "Could not load bitmap data");
        return false;
    }
    // With colour graphics off, the picture is reduced to two colours before it becomes a pixmap.
    const QPixmap picture = DisplaySettings::instance().isColorGraphics()
                                ? QPixmap::fromImage(image)
                                : QPixmap::fromImage(TwoColorPicture::converted(image));
    if (picture.isNull()) {
        showLoadError("Graphics File Load", "Could not convert bitmap data");
        return false;
    }
    // Must come before setPixmap, because boundingRect follows the pixmap size.
    prepareGeometryChange();
    setPixmap(picture);
    if (isLimit(maxSize)) {
        // Example: a 2000 × 1000 picture with limit 500 × 500 gives min(0.5, 0.25) = 0.25, so 500
        // × 250. A factor of 1 or more keeps the natural size, and a zero limit gives 0 and is
        // skipped: pictures are only shrunk.
        const double factor
            = std::min(maxSize->height() / picture.height(), maxSize->width() / picture.width());
        if (std::isfinite(factor) && factor > 0.0 && factor < 1.0)
            setSize(QSizeF(picture.width() * factor, picture.height() * factor));
    }
    updateRotationOrigin();
    rebuild();
    return true;
}

bool PixmapItem::loadImageFile(const QString &fileName, const QSizeF *maxSize)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return loadImage(&file, maxSize);
}

CanvasItem *PixmapItem::clone(Layer *layer) const
{
    auto *copy = new PixmapItem(layer);
    // Pixmaps share their data, so the copy costs no second picture.
    copy->setPixmap(pixmap());
    copy->setTransformationMode(transformationMode());
    copy->copyCommonFrom(*this);
    copy->updateRotationOrigin();
    return copy;
}

bool PixmapItem::readBody(QDataStream &stream, uint version)
{
    // Only the two known record versions are accepted.
    if (version != firstRecordVersion && version != recordVersion)
        return false;
    double angle = 0.0;
    QTransform placement;
    if (!BoundedRead::readFinite(stream, angle))
        return false;
    stream >> placement;
    // A transform that cannot be inverted maps the picture to no area, so it fails the read like
    // any damage.
    if (stream.status() != QDataStream::Ok || !isFinite(placement) || !placement.isInvertible())
        return false;
    qint32 marker = 0;
    stream >> marker;
    // Every picture item holds a picture; a record without one is damaged.
    if (stream.status() != QDataStream::Ok || marker != 1 || !stream.device())
        return false;
    QByteArray png;
    QSize announced;
    // Given maximumPixels, fills the PNG bytes and the size its header announces straight from the
    // stream's device.
    if (!BoundedRead::readPng(*stream.device(), png, announced, maximumPixels))
        return false;
    QBuffer buffer(&png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    const QImage image = readBoundedImage(reader);
    // The decoded size must equal the announced one, so a header and body that disagree fail the
    // read.
    if (image.isNull() || image.size() != announced)
        return false;
    prepareGeometryChange();
    setPixmap(QPixmap::fromImage(image));
    if (pixmap().isNull())
        return false;
    // Applied later by rebuild, after the common fields are in place.
    m_readPlacement = Placement{angle, placement};
    return true;
}

void PixmapItem::write(QDataStream &stream) const
{
    CanvasItem::write(stream);
    // Rotation then transform, the order readBody reads them.
    stream << rotation() << transform();
    // As QDataStream stores a pixmap (a marker, then a PNG file), encoded into memory first so
    // that a failing encoder cannot leave half a record.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage picture = pixmap().toImage();
    if (const QImage palette = asPalette(picture); !palette.isNull())
        picture = palette;
    // Marker 0 stands for no picture and has no bytes after it.
    if (picture.isNull() || !QImageWriter(&buffer, "png").write(picture)) {
        stream << qint32(0);
        return;
    }
    stream << qint32(1);
    // The bytes go out raw, with no length prefix.
    stream.writeRawData(png.constData(), int(png.size()));
}

QSizeF PixmapItem::size() const
{
    const QTransform current = transform();
    // The natural pixel size times the transform's m11 and m22; the rotation, kept apart, does not
    // enter. Example: 400 × 300 at scale 0.5 gives 200 × 150.
    return QSizeF(pixmap().width() * current.m11(), pixmap().height() * current.m22());
}

void PixmapItem::setSize(const QSizeF &size)
{
    const QSize natural = pixmap().size();
    if (natural.isEmpty())
        return;
    const double factorX = size.width() / natural.width();
    const double factorY = size.height() / natural.height();
    // The negated comparisons also reject NaN, so zero, negative or non-finite sizes leave the
    // scale unchanged.
    if (!std::isfinite(factorX) || !std::isfinite(factorY) || !(factorX > 0.0) || !(factorY > 0.0))
        return;
    // Example: natural 400 × 300 set to 100 × 150 scales by 0.25 and 0.5.
    CanvasItem::setScale(QPointF(factorX, factorY));
}

bool PixmapItem::rebuild()
{
    // After reading, the body's placement is the one that counts.
    if (m_readPlacement) {
        // Taken and cleared first, so later rebuilds leave the current transform alone.
        const Placement placement = *m_readPlacement;
        m_readPlacement.reset();
        // The top-left is read before the transform changes and restored after, so the stored
        // transform and rotation do not move the item.
        const QPointF topLeft = position();
        setTransform(placement.transform);
        setRotation(placement.rotation);
        SnapSuspension suspension(canvasScene());
        setPosition(topLeft);
    }
    return true;
}

void PixmapItem::normalizeTransform()
{
    moveTranslationIntoPosition();
}

QVariant PixmapItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The canvas item filters the change first; the graphics item then handles the filtered value.
    return QGraphicsPixmapItem::itemChange(change, filterItemChange(change, value));
}

void PixmapItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    // Right-click and double-click both ask for the item's menu at the pointer's screen position
    // and stop the event there.
    requestMenu(event->screenPos());
    event->accept();
}

void PixmapItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    requestMenu(event->screenPos());
    event->accept();
}
