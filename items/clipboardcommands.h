#pragma once

#include <QPointF>

class PasteList;
class Scene;

// Cut, Copy and Paste between a scene and the program's clipboard. Each records one undo step.
namespace ClipboardCommands {

// Copies the selection (an empty selection empties the clipboard); always recorded.
void copySelection(Scene *scene, PasteList &clipboard);
// Takes the unlocked selected items out of the scene into the clipboard; locked items are only
// deselected. Answers whether anything was cut.
bool cutSelection(Scene *scene, PasteList &clipboard);
// Adds copies of the clipboard to the current layer, selected. Into an empty poster they keep
// their positions; otherwise their top-left corner goes to the paste offset, which then moves
// one grid step right and down and starts again at (0, 0) past half the poster. Answers whether
// anything was pasted.
bool paste(Scene *scene, PasteList &clipboard);

// The paste offset in millimetres, shared by all posters of the program.
QPointF pasteOffset();
void resetPasteOffset();

} // namespace ClipboardCommands
