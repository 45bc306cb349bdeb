#pragma once

#include "items/patheffectparameters.h"

#include <QList>
#include <QPainterPath>

// The geometric effects that reshape a vector item's source path: mirror, perspective, arch,
// deform and deflate. Each function takes a path in the item's own coordinates (before the
// item's scale and rotation) and returns the reshaped path; the source path is never changed.
// r = (r.x, r.y, w, h) below is the bounding rectangle of the path that the function receives.
//
// Every function returns a path whose coordinates are all finite. Elements of the source with a
// non-finite coordinate are left out (a curve as a whole), and where an effect cannot give a
// finite result (zero width or height, a centre on the rectangle's centre, overflowing
// parameters) the path comes back as it went in. Results keep the source's fill rule, and each
// function makes one pass over the path's elements.
namespace PathEffects {

// The bits of a vector item's 16-bit effect code. Bit 0x100 and the bits above 0x200 are unused.
enum Effect : quint16 {
    Invert = 0x001,
    MirrorHorizontally = 0x002,
    MirrorVertically = 0x004,
    OutlineFrame = 0x008,
    DropShadow = 0x010,
    Perspective = 0x020,
    Arch = 0x040,
    Deform = 0x080,
    Deflate = 0x200,
};

// The bits whose effects reshape the path; the others only change how it is painted.
inline constexpr quint16 geometricEffects
    = MirrorHorizontally | MirrorVertically | Perspective | Arch | Deform | Deflate;

// Mirrors every element about the vertical line through the middle of r: (x, y) becomes
// (2·cx − x, y). The element order is kept.
QPainterPath mirrorHorizontally(const QPainterPath &path);

// Mirrors every element about the horizontal line through the middle of r: (x, y) becomes
// (x, 2·cy − y).
QPainterPath mirrorVertically(const QPainterPath &path);

// Puts the path in perspective towards the vanishing point at (r.x + w·px, r.y + h·py): the line
// through the middle of r keeps its width, what lies nearer to the vanishing point shrinks
// towards it, what lies beyond grows. Straight lines stay straight. Does nothing for a path of
// length 1 or less, or when both coordinates of perspectivePoint lie within [0, 1].
QPainterPath applyPerspective(const QPainterPath &path, const QPointF &perspectivePoint);

// Bends the path about the centre Z = (w·px, h·py), measured from the path's origin: a point
// on the ray from Z through the middle of r stays, every other point turns about Z by
// β·(ρ / R − 1), where ρ is its distance from Z, R that of the middle of r and β its angle from
// the ray. Lines become one quadratic segment each. Does nothing under the conditions of
// applyPerspective.
QPainterPath applyArch(const QPainterPath &path, const QPointF &archCentre);

// Shifts every element by (offset.x % of w, offset.y % of h) and pushes the elements nearer than
// radius % of the larger side to the centre (centre.x % of w, centre.y % of h, from the path's
// origin) away from it by strength / 100 times their distance times how much nearer they are
// (towards it for a negative strength). Straight lines stay straight. Does nothing for a path
// of length 1 or less.
QPainterPath applyDeform(const QPainterPath &path, double strength, const QPointF &offset,
                         const QPointF &centre, double radius);

// Pushes one edge of r into the path while the opposite edge stays: the top edge for
// deflateAmount.y < 0, else the bottom edge for y > 1, else the left edge for x < 0, else the
// right edge for x > 1. The edge moves most at its middle. Lines become one quadratic segment
// each, bent about a centre chosen from deflateAmount. Does nothing under the conditions of
// applyPerspective.
QPainterPath applyDeflate(const QPainterPath &path, const QPointF &deflateAmount);

// Runs the geometric effects whose bits are set in effects on the source path, each on the
// result of the one before, in this order: perspective, mirror horizontally, mirror vertically,
// arch, deform, deflate. With no geometric bit set the source comes back unchanged (less any
// non-finite elements), so switching an effect off restores the source's look.
QPainterPath applyEffects(const QPainterPath &source, quint16 effects,
                          const PathEffectParameters &parameters);

// Reshapes paths that are drawn with `frame` as one picture, so that they follow it: every effect
// of `effects` is measured on the frame as the effects before it left it (its rectangle, and
// whether it applies at all: a short frame or a parameter within [0, 1] leaves all of them as
// they are) and then moves the points of each path exactly as it moves the frame's. Returns the
// reshaped paths in their order.
QList<QPainterPath> applyEffectsAlong(const QPainterPath &frame, const QList<QPainterPath> &paths,
                                      quint16 effects, const PathEffectParameters &parameters);

} // namespace PathEffects
