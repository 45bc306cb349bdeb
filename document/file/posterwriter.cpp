#include "document/file/posterwriter.h"

#include "document/canvasitem.h"
#include "document/file/layerrecord.h"
#include "document/file/posteroptions.h"
#include "document/layer.h"
#include "document/membershipchange.h"
#include "document/posterrenderer.h"
#include "document/scene.h"

#include <QBuffer>
#include <QDataStream>
#include <QGraphicsItemGroup>
#include <QIODevice>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>

PosterWriter::PosterWriter(Scene *scene, const PosterOptions &options)
    : m_scene(scene)
    , m_options(options)
{}

bool PosterWriter::write(QIODevice *device)
{
    m_errorString.clear();
    if (!m_scene || !device || !device->isWritable()) {
        m_errorString = tr("The poster file is not open for writing.");
        return false;
    }
    QDataStream stream(device);
    stream.setVersion(streamVersion);
    stream << qint32(streamVersion) << formatVersion;
    writePreview(stream);
    m_options.write(stream);
    writeContents(stream);
    if (stream.status() != QDataStream::Ok) {
        m_errorString = device->errorString().isEmpty()
                            ? tr("The poster could not be written completely.")
                            : device->errorString();
        return false;
    }
    return true;
}

// Written as QDataStream writes an image (marker, then a PNG file), but encoded into memory
// first, so that a failing device shows in the stream's status.
void PosterWriter::writePreview(QDataStream &stream) const
{
    const QImage image = m_previewIncluded ? preview(m_scene) : QImage();
    QByteArray png;
    if (!image.isNull()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!QImageWriter(&buffer, "png").write(image))
            png.clear();
    }
    if (png.isEmpty()) {
        stream << qint32(0);
        return;
    }
    stream << qint32(1);
    stream.writeRawData(png.constData(), int(png.size()));
}

QSize PosterWriter::previewSizeFor(const QSizeF &posterSize)
{
    const double width = posterSize.width();
    const double height = posterSize.height();
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0.0 || height <= 0.0)
        return QSize();
    // A very long banner still gets a preview one pixel high rather than none.
    auto shorterSide = [](double shorter, double longer) {
        return std::max(1, int(std::floor(shorter * previewSize / longer + 0.5)));
    };
    if (width == height)
        return QSize(previewSize, previewSize);
    if (width > height)
        return QSize(previewSize, shorterSide(height, width));
    return QSize(shorterSide(width, height), previewSize);
}

QImage PosterWriter::preview(Scene *scene)
{
    const QSizeF posterSize = scene->posterSize();
    const QSize size = previewSizeFor(posterSize);
    if (size.isEmpty())
        return QImage();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);

    // The poster keeps its proportions and sits in the top left corner of the image.
    const double scale
        = std::min(size.width() / posterSize.width(), size.height() / posterSize.height());
    {
        PosterRenderer renderer(scene);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), posterSize * scale), renderer.posterRect());
    }
    return image;
}

void PosterWriter::writeContents(QDataStream &stream) const
{
    const QMarginsF margins = m_scene->margins();
    const Layer *current = m_scene->currentLayer();
    const QSizeF size = m_scene->posterSize();
    stream << size.width() << size.height() << m_scene->paperWidth()
           << qint32(m_scene->orientation());
    stream << margins.left() << margins.top() << margins.right() << margins.bottom();
    stream << qint32(current ? current->id() : 0);

    for (int index = 0; index < m_scene->layerCount(); ++index) {
        const Layer *layer = m_scene->layerAt(index);
        stream << qint32(LayerRecordType);
        LayerRecord::of(*layer).write(stream);
        const QList<CanvasItem *> items = m_scene->itemsOfLayer(layer->id());
        for (CanvasItem *item : items)
            writeItem(stream, item);
    }
}

void PosterWriter::writeItem(QDataStream &stream, CanvasItem *item) const
{
    QGraphicsItem *graphicsItem = item->graphicsItem();
    QGraphicsItem *parent = graphicsItem->parentItem();
    // A chart writes the items inside it itself.
    if (parent && parent->type() == ChartItemType)
        return;
    // An item inside a group is stored with its own position on the poster, so it is taken out
    // of the group for the write and put back afterwards; neither the grid nor the item's lock
    // may shift it on the way out or back.
    auto *group = dynamic_cast<QGraphicsItemGroup *>(parent);
    if (!group) {
        stream << qint32(graphicsItem->type());
        item->write(stream);
        return;
    }
    MembershipChange change(m_scene);
    const QPointF position = graphicsItem->pos();
    const QTransform transform = graphicsItem->transform();
    group->removeFromGroup(graphicsItem);
    stream << qint32(graphicsItem->type());
    item->write(stream);
    group->addToGroup(graphicsItem);
    // Put back exactly as it was, without the rounding of two conversions.
    graphicsItem->setTransform(transform);
    graphicsItem->setPos(position);
}
