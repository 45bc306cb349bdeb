#pragma once

#include "resourceitem.h"

#include <QAbstractListModel>
#include <QCache>
#include <QIcon>
#include <QList>

struct pdrRepository;

// A list of resources in five columns (name, description, size, categories, tags), shown as
// text only while `textVisible` is set, otherwise by thumbnail. The user role gives a row's
// resource id. Rows can be dragged as "application/tz-resourceitemlist"; the drag data holds
// copies of each resource's name and drawing, read from the repository when the drag starts.
// Icons are made from the rows' thumbnails when a view asks for them, and only the most recently
// shown are kept, so a long list does not hold a decoded picture for every row.
class ResourceModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(bool textVisible READ textVisible WRITE setTextVisible)

public:
    enum Column { NameColumn, DescriptionColumn, SizeColumn, CategoriesColumn, TagsColumn };
    static constexpr int ColumnCount = 5;
    // Descriptions longer than this are cut, so a hostile repository cannot flood a label.
    static constexpr qsizetype MaximumTextLength = 10000;

    explicit ResourceModel(QObject *parent = nullptr);

    bool textVisible() const { return m_textVisible; }
    void setTextVisible(bool visible);

    pdrRepository *repository() const { return m_repository; }
    // Forgets every row and uses the handle (or none) for later reads.
    virtual void setRepository(pdrRepository *repository);

    const ResourceItem *itemAt(int row) const;
    // The row's SVG drawing, read again from the repository; empty when it cannot be read or is
    // larger than MaximumDrawingBytes.
    QByteArray drawingAt(int row) const;
    static constexpr qsizetype MaximumDrawingBytes = 16 * 1024 * 1024;
    // Icons kept for rows shown lately: several screens of a list view.
    static constexpr int IconCacheSize = 256;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

protected:
    void dropRows();
    void appendRows(const QList<ResourceItem> &rows);
    qsizetype loadedRows() const { return m_rows.size(); }

private:
    QVariant textData(const ResourceItem &item, int column) const;
    QIcon iconFor(const ResourceItem &item) const;

    pdrRepository *m_repository = nullptr;
    QList<ResourceItem> m_rows;
    mutable QCache<int32_t, QIcon> m_icons{IconCacheSize};
    bool m_textVisible = false;
};
