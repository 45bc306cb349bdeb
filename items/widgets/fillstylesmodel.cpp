/*
 * Lists Qt brush styles from NoBrush to DiagCrossPattern as rows whose number equals the style
 * value, each with a name, a sample icon and, under UserRole, the style itself.
 */
#include "items/widgets/fillstylesmodel.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace {

// DiagCrossPattern is 14, so there are 15 rows; texture and gradient styles are left out.
constexpr int styleCount = Qt::DiagCrossPattern + 1;

QPixmap samplePattern(int brushStyle)
{
    // A transparent background leaves the sample for the NoBrush row empty.
    QPixmap sample(48, 16);
    sample.fill(Qt::transparent);
    QPainter painter(&sample);
    painter.fillRect(sample.rect(), QBrush(Qt::black, Qt::BrushStyle(brushStyle)));
    return sample;
}

} // namespace

FillStylesModel::FillStylesModel(QObject *parent)
    : QAbstractListModel(parent)
{}

int FillStylesModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : styleCount;
}

QVariant FillStylesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= styleCount)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return name(index.row());
    case Qt::DecorationRole:
        return QIcon(samplePattern(index.row()));
    case Qt::UserRole:
        return index.row();
    default:
        return QVariant();
    }
}

int FillStylesModel::rowOf(int brushStyle)
{
    // Example: TexturePattern, 24, answers -1; SolidPattern, 1, answers row 1.
    return brushStyle >= 0 && brushStyle < styleCount ? brushStyle : -1;
}

QString FillStylesModel::name(int row) const
{
    switch (row) {
    case 0:
        return tr("Transparent");
    case 1:
        return tr("Solid");
    case 2:
        return tr("Extremely dense");
    case 3:
        return tr("Very dense");
    case 4:
        return tr("Somewhat dense");
    case 5:
        return tr("Half dense");
    case 6:
        return tr("Somewhat sparse");
    case 7:
        return tr("Very sparse");
    case 8:
        return tr("Extremely sparse");
    case 9:
        return tr("Horizontal");
    case 10:
        return tr("Vertical");
    case 11:
        return tr("Crossed");
    case 12:
        return tr("Diagonal 1");
    case 13:
        return tr("Diagonal 2");
    // Row 14, DiagCrossPattern, ends up here along with any other row.
    default:
        return tr("Diagonal 3");
    }
}
