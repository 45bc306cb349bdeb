/*
 * Gives poster sizes their own unit and holds the printer's fixed size table. inMillimeters()
 * multiplies both sides by the factor from the size's unit to millimetres, applyUnitFactor()
 * scales them in place and always reports success, and rollWidthOf() picks a roll width by table
 * row.
 */
#include "document/postersize.h"

namespace Vexa {

PosterSize::PosterSize(double width, double height, const QString &label, int units)
    : UnitConvertable(units)
    , m_width(width)
    , m_height(height)
    , m_label(label)
{}

// Spelled out because the QObject base cannot be copied: the base is built from the other size's
// units and the fields are copied.
PosterSize::PosterSize(const PosterSize &other)
    : UnitConvertable(other.units())
    , m_width(other.m_width)
    , m_height(other.m_height)
    , m_label(other.m_label)
{}

PosterSize PosterSize::inMillimeters(const PosterSize &size)
{
    const double factor = unitFactor(size.units(), UnitsMillimeters);
    // The unit says millimetres so that a later conversion starts from the right unit.
    return PosterSize(size.width() * factor, size.height() * factor, size.label(),
                      UnitsMillimeters);
}

bool PosterSize::applyUnitFactor(double factor)
{
    m_width *= factor;
    m_height *= factor;
    return true;
}

const std::array<PosterSize, posterSizeCount> &posterSizes()
{
    static const std::array<PosterSize, posterSizeCount> sizes{{
        {23.375, 30, QString()},
        {23.375, 18, QString()},
        {17, 22, QStringLiteral("(Cut)")},
        {20, 26, QStringLiteral("(Cut)")},
        {44.75, 58, QStringLiteral("(Tiled)")},
        {36, 46, QString()},
        {36, 28, QString()},
        {30, 38, QStringLiteral("(Cut)")},
        {34, 44, QStringLiteral("(Cut)")},
        {70, 90, QStringLiteral("(Tiled)")},
    }};
    return sizes;
}

millimeters rollWidthOf(int row)
{
    // Rows from 5 up, including any beyond the table, get the wide roll; lower rows, negative ones
    // too, get the narrow one.
    return row >= firstWideRollRow ? wideRollWidth : narrowRollWidth;
}

} // namespace Vexa
