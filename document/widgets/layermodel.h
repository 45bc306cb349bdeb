#pragma once

#include <QAbstractTableModel>
#include <QPointer>

class Layer;
class Scene;

// The layers of one scene as a table for the layer panel: the top layer in row 0, its
// visibility ("true" or "false") in column 0 and its name, the only editable column, in column
// 1. It follows the scene through its layer signals.
class LayerModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { VisibleColumn = 0, NameColumn = 1 };

    explicit LayerModel(QObject *parent = nullptr);

    Scene *scene() const;
    Layer *layerAtRow(int row) const;
    int rowOfLayer(const Layer *layer) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Creates `count` layers shown from `row` down; the current layer stays current.
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    // Removes the layers of the rows; refuses with a warning when no layer would be left.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                  const QModelIndex &destinationParent, int destinationChild) override;

public Q_SLOTS:
    // The scene of the shown tab, or null.
    void setScene(Scene *scene);
    void layerAdded(int layerIndex);
    void layerRemoved(int layerIndex);
    void layerMoved(int oldLayerIndex, int newLayerIndex);
    void layerChanged(int layerIndex);

private:
    int indexOfRow(int row) const { return rowCount() - 1 - row; }
    void allLayersChanged();
    void reloadRows();

    QPointer<Scene> m_scene;
    // The layers in row order. The scene announces changes after making them, so the model keeps
    // its own copy and changes it between the begin and end of each announcement.
    QList<Layer *> m_rows;
};
