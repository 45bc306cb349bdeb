#pragma once

#include <QAbstractListModel>
#include <QList>

class ItemBuilder;

// The entries of one palette group, one row each. The palette owns the builders; the model only
// points to them.
class PathItemBuilderModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit PathItemBuilderModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

    void appendBuilder(ItemBuilder *builder);
    ItemBuilder *builder(int row) const;
    // Draws the entry's icon again at once, as after a change of the default font.
    void refreshIcon(int row);

private:
    QList<ItemBuilder *> m_builders;
};
