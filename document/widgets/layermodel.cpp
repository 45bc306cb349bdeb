/*
 * Presents a scene's layers as a two-column table, highest layer index first, for Qt views.
 * setScene fills m_rows from the scene and subscribes to its layer signals, and each handler
 * patches m_rows between the matching begin and end calls so views stay in step. Edits travel the
 * other way: setData, insertRows, removeRows and moveRows change the scene, and visibility, rename
 * and move edits also push an undo operation. m_rows caches layer pointers and must mirror the
 * scene's order.
 */
#include "document/widgets/layermodel.h"

#include "document/layer.h"
#include "document/scene.h"
#include "document/undo/oplayermove.h"
#include "document/undo/oplayerrename.h"
#include "document/undo/oplayervisible.h"
#include "platform/dialogs.h"

LayerModel::LayerModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

void LayerModel::setScene(Scene *scene)
{
    if (scene == m_scene)
        return;
    // One reset brackets the whole swap, so views drop the old rows and read the new ones at once.
    beginResetModel();
    if (m_scene)
        disconnect(m_scene, nullptr, this, nullptr);
    m_scene = scene;
    if (m_scene) {
        connect(m_scene, &Scene::layerAdded, this, &LayerModel::layerAdded);
        connect(m_scene, &Scene::layerRemoved, this, &LayerModel::layerRemoved);
        connect(m_scene, &Scene::layerMoved, this, &LayerModel::layerMoved);
        // A change to any layer refreshes every row.
        connect(m_scene, &Scene::layerChangedSignal, this, &LayerModel::allLayersChanged);
        // The pointer is already cleared when the scene announces its end.
        connect(m_scene, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_rows.clear();
            endResetModel();
        });
    }
    reloadRows();
    endResetModel();
}

Scene *LayerModel::scene() const
{
    return m_scene;
}

void LayerModel::reloadRows()
{
    m_rows.clear();
    if (!m_scene)
        return;
    // Rows run opposite to scene indices: layers 0, 1, 2 become rows holding 2, 1, 0.
    for (int index = m_scene->layerCount() - 1; index >= 0; --index)
        m_rows.append(m_scene->layerAt(index));
}

Layer *LayerModel::layerAtRow(int row) const
{
    // An out-of-range row gives null, which every caller checks or relies on.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}

int LayerModel::rowOfLayer(const Layer *layer) const
{
    // -1 when the layer is not in the cache.
    return int(m_rows.indexOf(layer));
}

int LayerModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat, so a valid parent has no rows or columns.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LayerModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant LayerModel::data(const QModelIndex &index, int role) const
{
    const Layer *layer = index.isValid() ? layerAtRow(index.row()) : nullptr;
    if (!layer || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    // Visibility is reported as the text "true" or "false", not as a bool.
    if (index.column() == VisibleColumn)
        return layer->isVisible() ? QStringLiteral("true") : QStringLiteral("false");
    return layer->name();
}

bool LayerModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Layer *layer = index.isValid() ? layerAtRow(index.row()) : nullptr;
    if (!layer || role != Qt::EditRole)
        return false;
    if (index.column() == VisibleColumn) {
        // A bool is taken as is; any other value counts as visible only when it reads "true".
        const bool visible = value.typeId() == QMetaType::Bool
                                 ? value.toBool()
                                 : value.toString() == QStringLiteral("true");
        // Unchanged values push no undo step but still report success.
        if (visible != layer->isVisible()) {
            m_scene->setLayerVisible(layer, visible);
            // The operation keeps the earlier state, the opposite of the new one.
            m_scene->pushOperation(new OpLayerVisible(layer, !visible));
        }
        return true;
    }
    const QString name = value.toString();
    if (name != layer->name()) {
        // The old name is captured before renaming so the undo operation can restore it.
        const QString previous = layer->name();
        m_scene->renameLayer(layer, name);
        m_scene->pushOperation(new OpLayerRename(layer, previous));
    }
    return true;
}

Qt::ItemFlags LayerModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the name column is editable from a view.
    if (index.column() == NameColumn)
        result |= Qt::ItemIsEditable;
    return result;
}

bool LayerModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (!m_scene || parent.isValid() || count < 1 || row < 0 || row > rowCount())
        return false;
    Layer *previous = m_scene->currentLayer();
    for (int k = 0; k < count; ++k) {
        // Names follow the row they fill: two rows inserted at row 0 are named Layer1 and Layer2.
        m_scene->createLayer(QStringLiteral("Layer%1").arg(row + 1 + k));
        // At row 0 nothing is moved; otherwise the layer at the last index is moved to the index
        // for row row + k.
        if (row != 0)
            m_scene->moveLayer(m_scene->layerCount() - 1, indexOfRow(row + k));
    }
    // The layer current before the inserts is made current again.
    m_scene->setCurrentLayer(previous);
    return true;
}

bool LayerModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (!m_scene || parent.isValid() || count < 1 || row < 0 || row + count > rowCount())
        return false;
    // At least one layer must remain; with 3 layers, removing 3 rows only warns.
    if (count >= m_scene->layerCount()) {
        Dialogs::warning(nullptr, tr("Layer"),
                         tr("Cannot delete layer; must have at least one layer."));
        return false;
    }
    // Pointers are collected first because each removal shifts the rows after it.
    QList<Layer *> doomed;
    for (int k = 0; k < count; ++k)
        doomed.append(layerAtRow(row + k));
    // The neighbour that becomes current must survive: the row below the removed ones, or the
    // row above them when they reach the bottom.
    Layer *neighbour = row + count < rowCount() ? layerAtRow(row + count) : layerAtRow(row - 1);
    for (Layer *layer : std::as_const(doomed)) {
        m_scene->setCurrentLayer(layer);
        m_scene->removeLayer(layer);
    }
    m_scene->setCurrentLayer(neighbour);
    return true;
}

bool LayerModel::moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                          const QModelIndex &destinationParent, int destinationChild)
{
    // Only single-row moves in the flat table are accepted.
    if (!m_scene || sourceParent.isValid() || destinationParent.isValid() || count != 1
        || sourceRow < 0 || sourceRow >= rowCount() || destinationChild < 0
        || destinationChild > rowCount())
        return false;
    // The destination names the row before which the moved row goes, counted before the move.
    const int targetRow = destinationChild > sourceRow ? destinationChild - 1 : destinationChild;
    if (targetRow == sourceRow)
        return false;
    Layer *layer = layerAtRow(sourceRow);
    const int from = indexOfRow(sourceRow);
    m_scene->moveLayer(from, indexOfRow(targetRow));
    // The operation stores the moved layer and the index it came from.
    m_scene->pushOperation(new OpLayerMove(layer, from));
    return true;
}

void LayerModel::layerAdded(int layerIndex)
{
    Layer *layer = m_scene ? m_scene->layerAt(layerIndex) : nullptr;
    if (!layer)
        return;
    // Counted before the insert: with 2 rows, a new layer at index 2 goes to row 0 and one at
    // index 0 to row 2.
    const int row = rowCount() - layerIndex;
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(row, layer);
    endInsertRows();
}

void LayerModel::layerRemoved(int layerIndex)
{
    const int row = indexOfRow(layerIndex);
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

void LayerModel::layerMoved(int oldLayerIndex, int newLayerIndex)
{
    const int fromRow = indexOfRow(oldLayerIndex);
    const int toRow = indexOfRow(newLayerIndex);
    if (fromRow < 0 || fromRow >= rowCount() || toRow < 0 || toRow >= rowCount())
        return;
    beginMoveRows(QModelIndex(), fromRow, fromRow, QModelIndex(),
                  toRow > fromRow ? toRow + 1 : toRow);
    m_rows.move(fromRow, toRow);
    endMoveRows();
}

void LayerModel::layerChanged(int layerIndex)
{
    const int row = indexOfRow(layerIndex);
    if (row >= 0 && row < rowCount())
        Q_EMIT dataChanged(index(row, VisibleColumn), index(row, NameColumn));
}

void LayerModel::allLayersChanged()
{
    // An empty model emits nothing, since there is no valid row to name.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, VisibleColumn), index(rowCount() - 1, NameColumn));
}
