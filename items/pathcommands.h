#pragma once

#include <QList>

class PathItem;
class Scene;
struct PathState;

// The stroke, fill and effect commands on the selection of a scene. Each records one undo step
// for all the items it changed, and nothing when it changed nothing.
namespace PathCommands {

// Selected text, shape, drawing, curve, chart, smart shape and calendar items.
QList<PathItem *> selectedEffectItems(const Scene *scene);
// selectedEffectItems() and the selected barcodes.
QList<PathItem *> selectedPathItems(const Scene *scene);

// Applies the fields of a stroke-and-fill state to the selected path items. Locked items keep
// their state. Returns whether anything changed.
bool applyPathState(Scene *scene, const PathState &state, uint fields);

// Switches one effect bit on or off on the selected path items.
bool setEffectBit(Scene *scene, quint16 bit, bool on);

// The Shadow command: on gives the selected effect items the offset (2, 2) and the shadow bit;
// off clears the bit on all selected path items.
bool setShadow(Scene *scene, bool on);

} // namespace PathCommands
