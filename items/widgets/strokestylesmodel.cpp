/*
 * A fixed list model of the five Qt pen styles from Qt::SolidLine on. Each row's style, name and
 * sample line are computed on request rather than stored.
 */
#include "items/widgets/strokestylesmodel.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int firstStyle = Qt::SolidLine;
constexpr int styleCount = 5;

QPixmap sampleLine(int penStyle)
{
    QPixmap sample(48, 16);
    sample.fill(Qt::transparent);
    QPainter painter(&sample);
    painter.setPen(QPen(Qt::black, 2.0, Qt::PenStyle(penStyle)));
    painter.drawLine(QPointF(0, 8), QPointF(48, 8));
    return sample;
}

} // namespace

StrokeStylesModel::StrokeStylesModel(QObject *parent)
    : QAbstractListModel(parent)
{}

int StrokeStylesModel::rowCount(const QModelIndex &parent) const
{
    // The model is a flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : styleCount;
}

QVariant StrokeStylesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= styleCount)
        return QVariant();
    // Row 0 is Qt::SolidLine (1), so row 4 is Qt::DashDotDotLine (5).
    const int style = firstStyle + index.row();
    switch (role) {
    case Qt::DisplayRole:
        return name(index.row());
    case Qt::DecorationRole:
        return QIcon(sampleLine(style));
    case Qt::UserRole:
        return style;
    default:
        return QVariant();
    }
}

int StrokeStylesModel::rowOf(int penStyle)
{
    // The inverse of the mapping in data(): Qt::DotLine (3) gives row 2, and Qt::NoPen (0) gives
    // -1.
    const int row = penStyle - firstStyle;
    return row >= 0 && row < styleCount ? row : -1;
}

QString StrokeStylesModel::name(int row) const
{
    switch (row) {
    case 0:
        return tr("Solid");
    case 1:
        return tr("Dash");
    case 2:
        return tr("Dot");
    case 3:
        return tr("Dash Dot");
    default:
        return tr("Dash Dot Dot");
    }
}
