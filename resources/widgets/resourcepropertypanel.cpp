/*
 * Lays out caption and value labels in a two-column grid and paints a light grey band behind the
 * captions, a grey rule after them, and white elsewhere. addRow appends each pair on a new row,
 * and clear empties all five value labels.
 */
#include "resourcepropertypanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>

ResourcePropertyPanel::ResourcePropertyPanel(QWidget *parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
{
    m_grid->setColumnStretch(1, 1);
    m_name = addRow(tr("Name:"), QStringLiteral("lblName"));
    m_size = addRow(tr("Size:"), QStringLiteral("lblSize"));
    m_description = addRow(tr("Description:"), QStringLiteral("lblDescription"));
    m_categories = addRow(tr("Categories:"), QStringLiteral("lblCategories"));
    m_tags = addRow(tr("Tags:"), QStringLiteral("lblTags"));
    // The stretch row after the last pair keeps the rows packed at the top when the panel is
    // taller than its content.
    m_grid->setRowStretch(m_grid->rowCount(), 1);
}

QLabel *ResourcePropertyPanel::addRow(const QString &caption, const QString &objectName)
{
    // The row is read before either label is added, so caption and value land on the same new row.
    const int row = m_grid->rowCount();
    auto *captionLabel = new QLabel(caption, this);
    captionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *value = new QLabel(this);
    value->setObjectName(objectName);
    // Names and descriptions come from the repository file: never render them as markup.
    value->setTextFormat(Qt::PlainText);
    value->setWordWrap(true);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_grid->addWidget(captionLabel, row, 0);
    m_grid->addWidget(value, row, 1);
    return value;
}

void ResourcePropertyPanel::clear()
{
    for (QLabel *label : {m_name, m_size, m_description, m_categories, m_tags})
        label->clear();
}

void ResourcePropertyPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QRect firstCell = m_grid->cellRect(0, 0);
    // Before the layout has placed its cells this rect is invalid, and only the white fill is
    // painted.
    if (!firstCell.isValid())
        return;
    // Half way between the caption column and the value column (cellRect is already placed
    // inside the layout's margins).
    const int rule = firstCell.right() + 1 + qMax(m_grid->horizontalSpacing(), 0) / 2;
    painter.fillRect(QRect(0, 0, rule, height()), QColor(0xee, 0xee, 0xee));
    painter.setPen(Qt::gray);
    painter.drawLine(rule, 0, rule, height());
}
