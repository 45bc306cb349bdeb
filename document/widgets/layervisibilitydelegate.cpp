/*
 * Paints the visibility column of the layer table and turns a left click in a cell into a toggled
 * value. The model's display text, "true" or "false", picks the shown or hidden icon; when the
 * icon resources give no sizes, a check box drawn by the style shows the state instead. A click
 * writes the opposite text back through the model's setData, so the model alone holds the state.
 */
#include "document/widgets/layervisibilitydelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Any text other than exactly "true", including an empty or invalid value, counts as hidden.
bool isShown(const QModelIndex &index)
{
    return index.data(Qt::DisplayRole).toString() == QStringLiteral("true");
}

} // namespace

LayerVisibilityDelegate::LayerVisibilityDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_shown(QStringLiteral(":/resources/LayerWidget/images/show.png"))
    , m_hidden(QStringLiteral(":/resources/LayerWidget/images/hide.png"))
{}

void LayerVisibilityDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    // Background, selection and focus are drawn by the style with the text cleared, so the "true"
    // or "false" string never shows under the icon.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    const QIcon &icon = isShown(index) ? m_shown : m_hidden;
    // An icon whose image failed to load reports no available sizes, which is what selects the
    // check box.
    if (!icon.availableSizes().isEmpty()) {
        icon.paint(painter, option.rect, Qt::AlignCenter);
        return;
    }
    // Without the icons, a check box shows the same state.
    QStyleOptionButton check;
    // The indicator keeps the style's size and is then centred in the cell.
    check.rect = style->subElementRect(QStyle::SE_CheckBoxIndicator, &check, option.widget);
    check.rect.moveCenter(option.rect.center());
    check.state = QStyle::State_Enabled | (isShown(index) ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter, option.widget);
}

QSize LayerVisibilityDelegate::sizeHint(const QStyleOptionViewItem &option,
                                        const QModelIndex &) const
{
    // A square cell a little taller than the text: a 12-pixel font height gives 16 by 16.
    const int side = option.fontMetrics.height() + 4;
    return QSize(side, side);
}

bool LayerVisibilityDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                          const QStyleOptionViewItem &option,
                                          const QModelIndex &index)
{
    // Only the release of a left click inside the cell toggles; every other event returns false
    // and is left to the view, which handles selection.
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
        return false;
    // Returns what setData reports, so a refused change leaves the event unconsumed.
    return model->setData(index, isShown(index) ? QStringLiteral("false") : QStringLiteral("true"));
}
