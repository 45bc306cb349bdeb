/*
 * Lists the printer's poster sizes, converting each from inches to the model's unit by m_factor
 * only when the text is built, so the size table itself is never rescaled. Each conversion
 * multiplies the factor and tells views that every row's text changed.
 */
#include "document/widgets/vexapostersizemodel.h"

#include "document/postersize.h"

#include <QLocale>

VexaPosterSizeModel::VexaPosterSizeModel(QObject *parent)
    : QAbstractListModel(parent)
    , IUnitConvertable(UnitsInches)
{}

int VexaPosterSizeModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : Vexa::posterSizeCount;
}

QVariant VexaPosterSizeModel::data(const QModelIndex &index, int role) const
{
    // Only display text is given; rows past the end of the table get an empty variant.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= Vexa::posterSizeCount)
        return QVariant();
    const Vexa::PosterSize &size = Vexa::posterSizes()[index.row()];
    // Group separators would make "2 160" or "2.160" points hard to read in a short list.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // %0 is the unit suffix, %1 and %2 the width and height in the model's unit with m_precision
    // decimals, %3 the label.
    return QStringLiteral("%1 %0 x %2 %0 %3")
        .arg(unitSuffix(units()), locale.toString(size.width() * m_factor, 'f', m_precision),
             locale.toString(size.height() * m_factor, 'f', m_precision), size.label());
}

bool VexaPosterSizeModel::applyUnitFactor(double factor)
{
    // Factors compound, so the factor always runs from inches: 25.4 followed by 0.1 leaves 2.54.
    m_factor *= factor;
    // Set to 0 on every conversion, so sizes show as whole numbers in any unit.
    m_precision = 0;
    announceTextsChanged();
    return true;
}

bool VexaPosterSizeModel::convertTo(int toUnits)
{
    const int oldUnits = units();
    if (!IUnitConvertable::convertTo(toUnits))
        return false;
    // Announced again now that the suffix has changed too.
    if (units() != oldUnits)
        announceTextsChanged();
    return true;
}

void VexaPosterSizeModel::announceTextsChanged()
{
    // One signal covers every row, for the display role only.
    Q_EMIT dataChanged(index(0), index(Vexa::posterSizeCount - 1), {Qt::DisplayRole});
}
