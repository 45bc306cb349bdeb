#include "resourceitem.h"

#include "thumbnaildecoder.h"

#include <artbank.h>

#include <QPainter>
#include <QPixmap>

namespace {

QIcon placeholderIcon()
{
    static const QIcon icon = [] {
        QPixmap pixmap(ThumbnailDecoder::IconSide, ThumbnailDecoder::IconSide);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setPen(QPen(Qt::gray, 2));
        const QRect frame = pixmap.rect().adjusted(8, 8, -9, -9);
        painter.drawRect(frame);
        painter.drawLine(frame.topLeft(), frame.bottomRight());
        painter.drawLine(frame.bottomLeft(), frame.topRight());
        return QIcon(pixmap);
    }();
    return icon;
}

} // namespace

ResourceItem ResourceItem::fromRecord(const pdrResource &record)
{
    ResourceItem item;
    item.id = record.id;
    item.name = QString::fromUtf8(record.name);
    item.description = QString::fromUtf8(record.description);
    item.width = record.width;
    item.height = record.height;
    for (int32_t i = 0; i < record.categoryCount; ++i) {
        if (record.categories && record.categories[i])
            item.categoryNames.append(QString::fromUtf8(record.categories[i]->name));
    }
    for (int32_t i = 0; i < record.tagCount; ++i) {
        if (record.tags && record.tags[i])
            item.tagTexts.append(QString::fromUtf8(record.tags[i]->text));
    }
    if (record.thumbnail && record.thumbnailSize > 0) {
        item.m_thumbnail = ThumbnailDecoder::decode(QByteArray::fromRawData(
            reinterpret_cast<const char *>(record.thumbnail), record.thumbnailSize));
    }
    return item;
}

QIcon ResourceItem::icon() const
{
    if (m_icon.isNull()) {
        m_icon = m_thumbnail.isNull() ? placeholderIcon() : QIcon(QPixmap::fromImage(m_thumbnail));
        m_thumbnail = QImage();
    }
    return m_icon;
}
