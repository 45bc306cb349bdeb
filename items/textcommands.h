#pragma once

#include <QList>

class CanvasItem;
class QString;
class Scene;
class TextItem;

// The font commands on the selection of a scene. They act on every selected item that has a font
// and is not locked. Bold, italic, underline, family and alignment are not recorded in the
// history; a size change records one OpFontSize, a vertical switch one OpText. Each answers
// whether any item changed.
namespace TextCommands {

QList<CanvasItem *> selectedFontItems(const Scene *scene);
QList<TextItem *> selectedTextItems(const Scene *scene);

bool setBold(Scene *scene, bool on);
bool setItalic(Scene *scene, bool on);
bool setUnderline(Scene *scene, bool on);
bool setFamily(Scene *scene, const QString &family);
bool setPointSize(Scene *scene, double points);
// Alignment codes of TextState: 3 left, 2 centre, 1 right.
bool setAlignment(Scene *scene, int code);
bool setVertical(Scene *scene, bool on);

} // namespace TextCommands
