#pragma once

#include "resourceitem.h"

#include <QAbstractListModel>
#include <QList>

struct pdrRepository;

// A list of resources in five columns (name, description, size, categories, tags), shown as
// text only while `textVisible` is set, otherwise by thumbnail. The user role gives a row's
// resource id. Rows can be dragged as "application/tz-resourceitemlist"; the drag data holds
// copies of each resource's name and drawing, read from the repository when the drag starts.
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

    pdrRepository *m_repository = nullptr;
    QList<ResourceItem> m_rows;
    bool m_textVisible = false;
};
