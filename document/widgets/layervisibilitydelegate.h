#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

// Draws a layer's visibility ("true" or "false") as an eye icon and toggles it on a click.
class LayerVisibilityDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit LayerVisibilityDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    QIcon m_shown;
    QIcon m_hidden;
};
