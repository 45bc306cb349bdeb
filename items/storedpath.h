#pragma once

class QDataStream;
class QPainterPath;

// Painter paths in stored records (text baselines, arrow heads), in the byte layout of Qt's
// QPainterPath stream operators: int32 element count (0 alone for an empty path), per element
// int32 type, double x, double y, then int32 index of the current subpath's start and int32
// fill rule.
//
// Qt's own reader trusts the count (it allocates what a damaged record claims), keeps element
// types Qt never writes and curves without their control points; this reader refuses all of
// these, so the path it gives is safe to draw, measure and write again.

// Reads a stored path. Fails, setting the stream status to ReadCorruptData unless it is already
// bad, when the count is negative or larger than the bytes left can hold, the path does not start
// with a move, an element type is not one Qt writes, a curve lacks its two control points, a
// coordinate is not finite or out of Qt's range, or the subpath start or fill rule is invalid.
bool readStoredPath(QDataStream &stream, QPainterPath &path);

// Writes the path exactly as Qt's stream operator does.
void writeStoredPath(QDataStream &stream, const QPainterPath &path);
