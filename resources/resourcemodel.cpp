/*
 * Serves resource rows to item views: text per column while text is shown, a thumbnail icon as
 * decoration, the escaped name as tool tip and the id under the user role. Subclasses fill rows
 * through dropRows and appendRows, and setRepository empties them before changing the handle that
 * drawings are read from. Icons are built lazily and held in a bounded cache keyed by resource id.
 * Drag data reads each row's drawing from the repository when it is made.
 */
#include "resourcemodel.h"

#include "items/resourcemodelmimedata.h"
#include "resources/thumbnaildecoder.h"

#include <artbank.h>

#include <QPainter>
#include <QPixmap>
#include <QSet>

namespace {

// Shortest general form, so 24 and 12.5 give "24 x 12.5".
QString sizeText(float width, float height)
{
    return QStringLiteral("%0 x %1").arg(QString::number(double(width), 'g'),
                                         QString::number(double(height), 'g'));
}

// A 10001-character text becomes its first 10000 characters plus an ellipsis.
QString bounded(const QString &text)
{
    if (text.size() <= ResourceModel::MaximumTextLength)
        return text;
    return text.left(ResourceModel::MaximumTextLength) + QChar(0x2026);
}

QIcon placeholderIcon()
{
    // Drawn once on first use and shared by every row without a thumbnail: a gray square inset
    // from the edges, crossed by both diagonals.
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

ResourceModel::ResourceModel(QObject *parent)
    : QAbstractListModel(parent)
{}

void ResourceModel::setTextVisible(bool visible)
{
    if (visible == m_textVisible)
        return;
    m_textVisible = visible;
    // The text roles of every cell change at once, so one range over all rows and columns is
    // announced; with no rows nothing is announced.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, ColumnCount - 1));
}

void ResourceModel::setRepository(pdrRepository *repository)
{
    // Rows go before the handle changes, so no view pairs rows of one repository with another.
    dropRows();
    m_repository = repository;
}

void ResourceModel::dropRows()
{
    beginResetModel();
    m_rows.clear();
    // Icons are keyed by resource id, which means nothing for the next row set, so the cache is
    // cleared with the rows.
    m_icons.clear();
    endResetModel();
}

void ResourceModel::appendRows(const QList<ResourceItem> &rows)
{
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    // With 10 rows loaded and 5 appended, rows 10 to 14 are announced.
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    m_rows.append(rows);
    endInsertRows();
}

const ResourceItem *ResourceModel::itemAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

int ResourceModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ResourceModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ResourceModel::data(const QModelIndex &index, int role) const
{
    const ResourceItem *item = index.isValid() ? itemAt(index.row()) : nullptr;
    if (!item)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_textVisible ? textData(*item, index.column()) : QVariant();
    case Qt::DecorationRole:
        return iconFor(*item);
    case Qt::ToolTipRole:
        // Tool tips render rich text; a name from the repository is shown as it is written.
        return bounded(item->name).toHtmlEscaped();
    case Qt::UserRole:
        return item->id;
    default:
        return QVariant();
    }
}

QVariant ResourceModel::textData(const ResourceItem &item, int column) const
{
    switch (column) {
    case NameColumn:
        return bounded(item.name);
    case DescriptionColumn:
        return bounded(item.description);
    case SizeColumn:
        return sizeText(item.width, item.height);
    case CategoriesColumn:
        return item.categoryNames;
    case TagsColumn:
        return item.tagTexts.join(QStringLiteral(", "));
    default:
        return iconFor(item);
    }
}

QIcon ResourceModel::iconFor(const ResourceItem &item) const
{
    // The cache owns each inserted icon and evicts the least recently used beyond IconCacheSize;
    // the placeholder is cached too, so a missing thumbnail is not decoded again on each paint.
    if (const QIcon *cached = m_icons.object(item.id))
        return *cached;
    const QImage thumbnail = item.thumbnail();
    const QIcon icon
        = thumbnail.isNull() ? placeholderIcon() : QIcon(QPixmap::fromImage(thumbnail));
    m_icons.insert(item.id, new QIcon(icon));
    return icon;
}

Qt::ItemFlags ResourceModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled;
}

QStringList ResourceModel::mimeTypes() const
{
    return QAbstractListModel::mimeTypes() << ResourceModelMimeData::formatName;
}

QByteArray ResourceModel::drawingAt(int row) const
{
    const ResourceItem *item = itemAt(row);
    if (!item || !m_repository)
        return QByteArray();
    // The record is fetched again rather than kept in the row; its bytes are copied before it is
    // freed, and a size of zero or above MaximumDrawingBytes gives an empty result.
    pdrResource *record = pdrGetResource(m_repository, item->id);
    if (!record)
        return QByteArray();
    QByteArray drawing;
    if (record->data && record->dataSize > 0 && record->dataSize <= MaximumDrawingBytes)
        drawing = QByteArray(reinterpret_cast<const char *>(record->data), record->dataSize);
    pdrFreeResource(record);
    return drawing;
}

QMimeData *ResourceModel::mimeData(const QModelIndexList &indexes) const
{
    QList<ResourceModelMimeData::Resource> resources;
    QSet<int> rows;
    for (const QModelIndex &index : indexes) {
        const ResourceItem *item = index.isValid() ? itemAt(index.row()) : nullptr;
        // A selected row arrives once per column, so each row is read only once; rows whose
        // drawing cannot be read are left out, and null is returned when none remain.
        if (!item || rows.contains(index.row()))
            continue;
        rows.insert(index.row());
        const QByteArray drawing = drawingAt(index.row());
        if (!drawing.isEmpty())
            resources.append({item->name, drawing});
    }
    return resources.isEmpty() ? nullptr : new ResourceModelMimeData(resources);
}
