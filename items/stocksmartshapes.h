#pragma once

#include <QStringList>

class SmartShape;

// The ready-made lines of the item palette: horizontal and vertical lines 25.4 long, plain or
// with arrows, double arrows, large arrows or dimension bars.
namespace StockSmartShapes {

// Every entry name, in the palette's order.
QStringList names();

// A new smart shape of that entry, in no layer; null for an unknown name.
SmartShape *create(const QString &name);

} // namespace StockSmartShapes
