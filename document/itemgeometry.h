#pragma once

// The geometry of an item as the dimension fields and the grips see it: rotation in degrees, the
// top-left corner of the item's rectangle and its size, all in millimetres.
struct ItemGeometry
{
    // Which fields of a geometry to apply.
    enum Field : unsigned {
        Rotation = 2,
        X = 4,
        Y = 8,
        Width = 16,
        Height = 32,
        All = 255,
    };

    double rotation = 0.0;
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    bool operator==(const ItemGeometry &other) const = default;
};
