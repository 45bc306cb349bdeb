#pragma once

#include "items/patheffectparameters.h"

#include <QPointF>
#include <Qt>

// The stroke-and-fill settings and the effects of a vector item, as the Stroke and Fill panel, the
// main window and the undo history exchange them. Never stored in files.
struct PathState
{
    // Which fields of a state to apply.
    enum Field : uint {
        Locked = 0x01,
        BrushStyle = 0x02,
        PenWidth = 0x04,
        PenStyle = 0x08,
        CapStyle = 0x10,
        JoinStyle = 0x20,
        MiterLimit = 0x40,
        // The effect code together with every effect parameter.
        Effects = 0x80,
        AllFields = 0xff,
    };

    bool locked = false;
    int brushStyle = Qt::NoBrush;
    double penWidth = 1.0;
    int penStyle = Qt::SolidLine;
    int capStyle = Qt::SquareCap;
    int joinStyle = Qt::BevelJoin;
    double miterLimit = 2.0;
    quint16 effects = 0;
    double frameWidth = 0.0;
    int frameStyle = Qt::DotLine;
    QPointF shadowOffset;
    PathEffectParameters effectParameters;

    bool operator==(const PathState &other) const = default;
};
