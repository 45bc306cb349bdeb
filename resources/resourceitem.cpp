/*
 * Turns a library resource record into a self-contained list row, copying ids and texts so the
 * record can be freed, and picks how the thumbnail is stored; thumbnail() decodes kept bytes again
 * on each call.
 */
#include "resourceitem.h"

#include "thumbnaildecoder.h"

#include <artbank.h>

ResourceItem ResourceItem::fromRecord(const pdrResource &record)
{
    ResourceItem item;
    item.id = record.id;
    item.name = QString::fromUtf8(record.name);
    item.description = QString::fromUtf8(record.description);
    item.width = record.width;
    item.height = record.height;
    // A null array or null entry is skipped, so the list may be shorter than the count; tags work
    // the same way.
    for (int32_t i = 0; i < record.categoryCount; ++i) {
        if (record.categories && record.categories[i])
            item.categoryNames.append(QString::fromUtf8(record.categories[i]->name));
    }
    for (int32_t i = 0; i < record.tagCount; ++i) {
        if (record.tags && record.tags[i])
            item.tagTexts.append(QString::fromUtf8(record.tags[i]->text));
    }
    if (record.thumbnail && record.thumbnailSize > 0) {
        const QByteArray bytes = QByteArray::fromRawData(
            reinterpret_cast<const char *>(record.thumbnail), record.thumbnailSize);
        // Decoding here checks the bytes once, off the GUI thread; what is kept decodes again
        // quickly, because it needs no scaling.
        QSize sourceSize;
        const QImage image = ThumbnailDecoder::decode(bytes, &sourceSize);
        // Bytes are kept only when decoding needed no scaling and they take at most half the
        // decoded picture: with 16384 decoded bytes, up to 8192 encoded bytes are kept. They are
        // copied, since fromRawData points into the record.
        if (!image.isNull() && sourceSize == image.size()
            && bytes.size() <= image.sizeInBytes() / 2)
            item.m_encodedThumbnail = QByteArray(bytes.constData(), bytes.size());
        else
            item.m_thumbnail = image;
    }
    return item;
}

QImage ResourceItem::thumbnail() const
{
    if (!m_encodedThumbnail.isEmpty())
        return ThumbnailDecoder::decode(m_encodedThumbnail);
    return m_thumbnail;
}
