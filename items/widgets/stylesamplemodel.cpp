/*
 * A list model whose rows are fixed when a factory builds it. createStrokeStyles() and
 * createFillStyles() pair each Qt style with a translated name and a pre-drawn 48 × 16 pixmap, and
 * data() serves those three values by role. The Qt::UserRole value is the style as a plain int,
 * which is what combo boxes match with findData().
 */
#include "items/widgets/stylesamplemodel.h"

#include <QIcon>
#include <QPainter>

namespace {

const QSize sampleSize(48, 16);

QPixmap sampleLine(Qt::PenStyle style)
{
    QPixmap sample(sampleSize);
    sample.fill(Qt::transparent);
    QPainter painter(&sample);
    painter.setPen(QPen(Qt::black, 2.0, style));
    // Draws a 2-pixel line edge to edge through the middle row, y = 8.
    painter.drawLine(QPointF(0, sampleSize.height() / 2),
                     QPointF(sampleSize.width(), sampleSize.height() / 2));
    return sample;
}

QPixmap samplePattern(Qt::BrushStyle style)
{
    QPixmap sample(sampleSize);
    sample.fill(Qt::transparent);
    QPainter painter(&sample);
    // The black brush in the given style covers the whole pixmap. For Qt::NoBrush nothing is
    // drawn, so the sample stays transparent.
    painter.fillRect(sample.rect(), QBrush(Qt::black, style));
    return sample;
}

} // namespace

StyleSampleModel::StyleSampleModel(std::vector<Row> rows, QObject *parent)
    : QAbstractListModel(parent)
    , m_rows(std::move(rows))
{}

StyleSampleModel *StyleSampleModel::createStrokeStyles(QObject *parent)
{
    const std::pair<Qt::PenStyle, QString> styles[] = {
        {Qt::SolidLine, tr("Solid")},
        {Qt::DashLine, tr("Dash")},
        {Qt::DotLine, tr("Dot")},
        {Qt::DashDotLine, tr("Dash Dot")},
        {Qt::DashDotDotLine, tr("Dash Dot Dot")},
    };
    std::vector<Row> rows;
    // Array order becomes row order, so the first entry is row 0.
    for (const auto &[style, name] : styles)
        rows.push_back({name, int(style), sampleLine(style)});
    return new StyleSampleModel(std::move(rows), parent);
}

StyleSampleModel *StyleSampleModel::createFillStyles(QObject *parent)
{
    const std::pair<Qt::BrushStyle, QString> styles[] = {
        {Qt::NoBrush, tr("Transparent")},
        {Qt::SolidPattern, tr("Solid")},
        {Qt::Dense1Pattern, tr("Extremely dense")},
        {Qt::Dense2Pattern, tr("Very dense")},
        {Qt::Dense3Pattern, tr("Somewhat dense")},
        {Qt::Dense4Pattern, tr("Half dense")},
        {Qt::Dense5Pattern, tr("Somewhat sparse")},
        {Qt::Dense6Pattern, tr("Very sparse")},
        {Qt::Dense7Pattern, tr("Extremely sparse")},
        {Qt::HorPattern, tr("Horizontal")},
        {Qt::VerPattern, tr("Vertical")},
        {Qt::CrossPattern, tr("Crossed")},
        {Qt::BDiagPattern, tr("Diagonal 1")},
        {Qt::FDiagPattern, tr("Diagonal 2")},
        {Qt::DiagCrossPattern, tr("Diagonal 3")},
    };
    std::vector<Row> rows;
    for (const auto &[style, name] : styles)
        rows.push_back({name, int(style), samplePattern(style)});
    return new StyleSampleModel(std::move(rows), parent);
}

int StyleSampleModel::rowCount(const QModelIndex &parent) const
{
    // Rows exist only under the invisible root; any valid parent has none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant StyleSampleModel::data(const QModelIndex &index, int role) const
{
    // Rows outside 0 to rowCount() - 1 give an empty QVariant instead of reading past m_rows.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return QVariant();
    const Row &row = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return row.name;
    case Qt::DecorationRole:
        // A fresh QIcon is wrapped around the stored pixmap on each call; the pixmap itself is
        // drawn once, in the factory.
        return QIcon(row.sample);
    case Qt::UserRole:
        return row.style;
    default:
        return QVariant();
    }
}
