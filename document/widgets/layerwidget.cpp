/*
 * Builds the layer panel: a table over a LayerModel with the visibility delegate in column 0, and
 * six buttons that add, move and delete layers through the model. setScene hands the scene to the
 * model and keeps the selected row and the scene's current layer in step in both directions, with
 * m_following stopping one side's update from echoing back. Moves go through moveRows, new layers
 * through insertRows at row 0 followed by a rename, and deletes through removeRows.
 */
#include "document/widgets/layerwidget.h"

#include "document/layer.h"
#include "document/scene.h"
#include "document/widgets/layermodel.h"
#include "document/widgets/layervisibilitydelegate.h"
#include "platform/dialogs.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

LayerWidget::LayerWidget(QWidget *parent)
    : QWidget(parent)
    , m_model(new LayerModel(this))
    , m_view(new QTableView(this))
{
    m_view->setObjectName(QStringLiteral("layerView"));
    m_view->setModel(m_model);
    m_view->setItemDelegateForColumn(LayerModel::VisibleColumn, new LayerVisibilityDelegate(this));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->horizontalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->verticalHeader()->hide();
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Selecting a row makes its layer the scene's current layer.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &LayerWidget::onCurrentLayerChanged);

    // Three rows of two keep the panel narrow enough to leave the poster most of a small screen.
    auto *buttons = new QGridLayout;
    // The connects below find buttons by their index in m_buttons, so this order matters: 0 New, 1
    // Top, 2 Up, 3 Down, 4 Bottom, 5 Delete. The grid positions are independent of it.
    buttons->addWidget(addButton(QStringLiteral("btnNew"), tr("New")), 0, 0);
    buttons->addWidget(addButton(QStringLiteral("btnTop"), tr("Top")), 1, 0);
    buttons->addWidget(addButton(QStringLiteral("btnUp"), tr("Up")), 2, 0);
    buttons->addWidget(addButton(QStringLiteral("btnDown"), tr("Down")), 2, 1);
    buttons->addWidget(addButton(QStringLiteral("btnBottom"), tr("Bottom")), 1, 1);
    buttons->addWidget(addButton(QStringLiteral("btnDelete"), tr("Delete")), 0, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    layout->addLayout(buttons);

    connect(m_buttons.at(0), &QPushButton::clicked, this, &LayerWidget::newLayer);
    connect(m_buttons.at(1), &QPushButton::clicked, this, [this] { moveCurrentRowTo(0); });
    // With no current row the target is computed from row -1, but moveCurrentRowTo warns and
    // returns before using it.
    connect(m_buttons.at(2), &QPushButton::clicked, this,
            [this] { moveCurrentRowTo(m_view->currentIndex().row() - 1); });
    connect(m_buttons.at(3), &QPushButton::clicked, this,
            [this] { moveCurrentRowTo(m_view->currentIndex().row() + 1); });
    connect(m_buttons.at(4), &QPushButton::clicked, this,
            [this] { moveCurrentRowTo(m_model->rowCount() - 1); });
    connect(m_buttons.at(5), &QPushButton::clicked, this, &LayerWidget::deleteCurrentRow);
    // The buttons stay disabled until setScene receives a scene.
    setButtonsEnabled(false);
}

Scene *LayerWidget::scene() const
{
    return m_scene;
}

QPushButton *LayerWidget::addButton(const QString &objectName, const QString &text)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(objectName);
    m_buttons.append(button);
    return button;
}

void LayerWidget::setButtonsEnabled(bool enabled)
{
    for (QPushButton *button : std::as_const(m_buttons))
        button->setEnabled(enabled);
}

void LayerWidget::setScene(Scene *scene)
{
    // Only the old scene's connections to this widget are dropped, so its signals no longer move
    // the selection.
    if (m_scene)
        disconnect(m_scene, nullptr, this, nullptr);
    m_scene = scene;
    m_model->setScene(scene);
    // The pointer converts to bool: enabled exactly when a scene is given.
    setButtonsEnabled(scene);
    if (!scene)
        return;
    // The row follows the scene's current layer when the scene changes it (removal, undo).
    connect(scene, &Scene::layerChangedSignal, this, &LayerWidget::selectCurrentLayerRow);
    // m_scene is a QPointer and becomes null on its own; this only keeps the buttons from acting
    // on a scene that is gone.
    connect(scene, &QObject::destroyed, this, [this] { setButtonsEnabled(false); });
    // Fits the icon column to the delegate's size hint.
    m_view->resizeColumnToContents(LayerModel::VisibleColumn);
    selectCurrentLayerRow();
}

void LayerWidget::selectCurrentLayerRow()
{
    // While the flag is set, this widget is itself changing the current layer, and following the
    // scene back would loop.
    if (!m_scene || m_following)
        return;
    const int row = m_model->rowOfLayer(m_scene->currentLayer());
    // Row -1 means the scene's current layer is not among the model's rows.
    if (row < 0 || row == m_view->currentIndex().row())
        return;
    m_following = true;
    // Changing the current index runs onCurrentLayerChanged, which hands the same layer back to
    // the scene and emits currentLayerChanged; the flag keeps the scene's resulting signal from
    // re-entering here.
    m_view->setCurrentIndex(m_model->index(row, LayerModel::NameColumn));
    m_following = false;
}

void LayerWidget::onCurrentLayerChanged(const QModelIndex &current, const QModelIndex &)
{
    Layer *layer = current.isValid() ? m_model->layerAtRow(current.row()) : nullptr;
    if (!layer || !m_scene)
        return;
    // setCurrentLayer makes the scene emit layerChangedSignal, which reaches
    // selectCurrentLayerRow; the flag makes it return at once.
    m_following = true;
    m_scene->setCurrentLayer(layer);
    m_following = false;
    Q_EMIT currentLayerChanged(layer);
}

bool LayerWidget::hasCurrentRow()
{
    if (m_view->currentIndex().isValid())
        return true;
    // Buttons that need a selected row warn and do nothing when no row is current.
    Dialogs::warning(this, tr("Layer"), tr("No layer selected."));
    return false;
}

std::optional<QString> LayerWidget::askLayerName(QWidget *parent, const QString &suggested)
{
    QInputDialog dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                    | Qt::WindowStaysOnTopHint);
    dialog.setWindowTitle(tr("Create Layer"));
    dialog.setLabelText(tr("Name:"));
    dialog.setTextValue(suggested);
    // Cancelling gives no value; an accepted empty text comes back as an empty string.
    if (Dialogs::execDialog(&dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

void LayerWidget::newLayer()
{
    if (!m_scene)
        return;
    // The suggestion comes from the scene's next layer id, e.g. "Layer3" when nextLayerId()
    // returns 3.
    const auto name = m_namePrompt(this, QStringLiteral("Layer%1").arg(m_scene->nextLayerId()));
    // A cancelled prompt or a refused insertion ends here with nothing created or renamed. Row 0
    // is the top layer.
    if (!name || !m_model->insertRows(0, 1))
        return;
    // The name belongs to the creation: one step undoes both.
    m_scene->renameLayer(m_model->layerAtRow(0), *name);
}

void LayerWidget::moveCurrentRowTo(int row)
{
    if (!hasCurrentRow())
        return;
    const int current = m_view->currentIndex().row();
    // Targets outside the table, such as Up on row 0 (target -1) or Down on the last row, and a
    // move onto the current row are ignored without a warning.
    if (row < 0 || row >= m_model->rowCount() || row == current)
        return;
    // Qt's moveRows destination is the row the moved rows are placed before, counted before the
    // move, so moving down passes one past the target: row 1 to row 3 passes 4.
    m_model->moveRows(QModelIndex(), current, 1, QModelIndex(), row > current ? row + 1 : row);
}

void LayerWidget::deleteCurrentRow()
{
    if (!hasCurrentRow())
        return;
    m_model->removeRows(m_view->currentIndex().row(), 1);
}
