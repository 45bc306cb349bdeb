#pragma once

#include <QPointF>

#include <cmath>

// The parameters of the geometric path effects, as a vector item keeps them. Each keeps its
// value while its effect is switched off, so switching the effect on again restores the look.
struct PathEffectParameters
{
    // Vanishing point, as fractions of the path's width and height from its top-left corner.
    QPointF perspectivePoint;
    // Centre of the arch, as fractions of the path's width and height from the path's origin.
    QPointF archCentre;
    // Plain factor; negative values pull points towards the centre instead of pushing them away.
    double deformStrength = 0.0;
    // Shift of every point, in percent of the path's width and height.
    QPointF deformOffset;
    // Centre of the bulge, in percent of the path's width and height from the path's origin.
    QPointF deformCentre;
    // Reach of the bulge, in percent of the path's larger side.
    double deformRadius = 0.0;
    // Which edge moves in and how far, as fractions of the path's width and height.
    QPointF deflateAmount;

    bool operator==(const PathEffectParameters &other) const = default;

    // Whether every value is a finite number, as a stored item must have.
    bool isFinite() const;
};

inline bool PathEffectParameters::isFinite() const
{
    auto finitePoint = [](const QPointF &point) {
        return std::isfinite(point.x()) && std::isfinite(point.y());
    };
    return finitePoint(perspectivePoint) && finitePoint(archCentre) && std::isfinite(deformStrength)
           && finitePoint(deformOffset) && finitePoint(deformCentre) && std::isfinite(deformRadius)
           && finitePoint(deflateAmount);
}
