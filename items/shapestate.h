#pragma once

#include "items/pathstate.h"

#include <QString>

// The settings of a shape item as panels and the undo history exchange them: its stroke, fill
// and effects and the name of its stock shape.
struct ShapeState : PathState
{
    enum ShapeField : uint {
        Name = 0x100,
        AllShapeFields = AllFields | Name,
    };

    QString name;

    bool operator==(const ShapeState &other) const = default;
};
