#pragma once

#include "document/unitconvertable.h"

#include <QString>

#include <array>

namespace Vexa {

// The two roll widths of the Vexa printer.
inline constexpr millimeters narrowRollWidth = 593.725; // 23.375 in
inline constexpr millimeters wideRollWidth = 914.4;     // 36 in

// A poster size in its own unit (inches unless converted). The label tells how the size
// relates to the width of its roll: empty when as wide, "(Cut)" when narrower, "(Tiled)" when
// wider.
class PosterSize : public UnitConvertable
{
    Q_OBJECT

public:
    PosterSize(double width, double height, const QString &label, int units = UnitsInches);
    PosterSize(const PosterSize &other);

    // The same size in millimetres.
    static PosterSize inMillimeters(const PosterSize &size);

    double width() const { return m_width; }
    double height() const { return m_height; }
    QString label() const { return m_label; }

    bool applyUnitFactor(double factor) override;

private:
    double m_width;
    double m_height;
    QString m_label;
};

inline constexpr int posterSizeCount = 10;
// Rows 0 to 4 are printed on the narrow roll, rows 5 to 9 on the wide one.
inline constexpr int firstWideRollRow = 5;

// The fixed poster sizes of the printer, in inches; built on first use and kept for the run.
const std::array<PosterSize, posterSizeCount> &posterSizes();
millimeters rollWidthOf(int row);

} // namespace Vexa
