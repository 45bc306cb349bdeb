/*
 * Shows a model value in a QLabel editor, joining a string list with " | "; any other editor type
 * goes to the base delegate.
 */
#include "resourcesmodelformdelegate.h"

#include <QLabel>

void ResourcesModelFormDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *label = qobject_cast<QLabel *>(editor);
    if (!label) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const QVariant value = index.data(Qt::EditRole);
    if (value.typeId() == QMetaType::QStringList)
        label->setText(value.toStringList().join(QStringLiteral(" | ")));
    else
        label->setText(value.toString());
}
