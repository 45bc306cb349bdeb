#pragma once

#include <QPainterPath>
#include <QStringList>

// The named stock shapes of shape items, each drawn once in a 10 × 10 box with y growing
// downwards.
namespace StockShapes {

// Every name, in the order they are searched.
QStringList names();

// The outline of the shape with exactly that name (case-sensitive); empty for any other name.
QPainterPath path(const QString &name);

} // namespace StockShapes
