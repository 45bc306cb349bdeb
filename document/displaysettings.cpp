/*
 * Keeps one shared settings object and snaps points to the nearest grid line, counted from a given
 * origin.
 */
#include "document/displaysettings.h"

#include <cmath>

DisplaySettings &DisplaySettings::instance()
{
    static DisplaySettings settings;
    return settings;
}

static double snapCoordinate(double value, double origin, double spacing)
{
    // Zero, negative or NaN spacing and non-finite coordinates are returned unchanged.
    if (!(spacing > 0.0) || !std::isfinite(value))
        return value;
    // Example: value 20, origin 0, spacing 12.7 gives floor(1.57 + 0.5) = 2, so 25.4.
    return origin + spacing * std::floor((value - origin) / spacing + 0.5);
}

QPointF DisplaySettings::snapToGrid(const QPointF &point, const QPointF &origin) const
{
    if (!m_snapToGrid)
        return point;
    return QPointF(snapCoordinate(point.x(), origin.x(), m_gridSpacing.width()),
                   snapCoordinate(point.y(), origin.y(), m_gridSpacing.height()));
}
