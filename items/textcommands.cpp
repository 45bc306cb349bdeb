/*
 * Applies font commands to the scene's selection. selectedFontItems keeps the unlocked items that
 * have a font, and selectedTextItems narrows those to TextItem. Each setter touches only items
 * whose value differs. Bold, italic, underline and family share one loop that sends the dimension
 * signals once when anything changed. Size and vertical collect the prior value of every changed
 * item so that a single undo operation covering them all is pushed after the items are updated.
 */
#include "textcommands.h"

#include "document/canvasitem.h"
#include "document/scene.h"
#include "document/undo/opfontsize.h"
#include "items/textitem.h"
#include "items/textstate.h"
#include "items/undo/optext.h"

#include <QFont>

namespace TextCommands {

namespace {

// Changes the font of every selected font item for which `change` alters it.
template<typename Change>
bool changeFonts(Scene *scene, Change change)
{
    bool changed = false;
    const QList<CanvasItem *> items = selectedFontItems(scene);
    for (CanvasItem *item : items) {
        QFont font = item->font();
        // The lambda both decides and applies: false means this item already has the value and is
        // skipped.
        if (!change(font))
            continue;
        item->setFont(font);
        changed = true;
    }
    // Signals are sent once for the whole selection, not per item.
    if (changed)
        scene->sendDimensionSignals();
    return changed;
}

} // namespace

QList<CanvasItem *> selectedFontItems(const Scene *scene)
{
    QList<CanvasItem *> result;
    // A null scene gives an empty list, so every command on it answers false without touching the
    // scene.
    if (!scene)
        return result;
    const QList<CanvasItem *> selected = scene->selectedCanvasItems();
    for (CanvasItem *item : selected) {
        if (item->hasFont() && !item->isLocked())
            result.append(item);
    }
    return result;
}

QList<TextItem *> selectedTextItems(const Scene *scene)
{
    QList<TextItem *> result;
    const QList<CanvasItem *> items = selectedFontItems(scene);
    for (CanvasItem *item : items) {
        if (auto *text = dynamic_cast<TextItem *>(item))
            result.append(text);
    }
    return result;
}

bool setBold(Scene *scene, bool on)
{
    return changeFonts(scene, [on](QFont &font) {
        // Any weight above Normal counts as bold, so a DemiBold item asked for bold keeps its
        // weight and is not counted as changed.
        if ((font.weight() > QFont::Normal) == on)
            return false;
        font.setWeight(on ? QFont::Bold : QFont::Normal);
        return true;
    });
}

bool setItalic(Scene *scene, bool on)
{
    return changeFonts(scene, [on](QFont &font) {
        if (font.italic() == on)
            return false;
        font.setItalic(on);
        return true;
    });
}

bool setUnderline(Scene *scene, bool on)
{
    return changeFonts(scene, [on](QFont &font) {
        if (font.underline() == on)
            return false;
        font.setUnderline(on);
        return true;
    });
}

bool setFamily(Scene *scene, const QString &family)
{
    return changeFonts(scene, [&family](QFont &font) {
        if (font.family() == family)
            return false;
        font.setFamily(family);
        return true;
    });
}

bool setPointSize(Scene *scene, double points)
{
    QList<OpFontSize::ItemSize> before;
    const QList<CanvasItem *> items = selectedFontItems(scene);
    for (CanvasItem *item : items) {
        QFont font = item->font();
        const double old = font.pointSizeF();
        // Items already at the size are left out of the undo record.
        if (qFuzzyCompare(old, points))
            continue;
        font.setPointSizeF(points);
        item->setFont(font);
        // Old sizes are recorded after each item changes; the operation is pushed only once the
        // loop is done.
        before.append({item, old});
    }
    if (before.isEmpty())
        return false;
    // Reached only with a non-empty list, which implies a non-null scene.
    scene->pushOperation(new OpFontSize(before));
    scene->sendDimensionSignals();
    return true;
}

bool setAlignment(Scene *scene, int code)
{
    bool changed = false;
    const QList<TextItem *> items = selectedTextItems(scene);
    for (TextItem *item : items) {
        TextState state;
        item->getTextState(state);
        if (state.alignment == code)
            continue;
        state.alignment = code;
        // Alignment changes push no undo operation and send no dimension signals.
        item->applyTextState(state, TextState::Alignment);
        changed = true;
    }
    return changed;
}

bool setVertical(Scene *scene, bool on)
{
    QList<OpText::ItemState> before;
    const QList<TextItem *> items = selectedTextItems(scene);
    for (TextItem *item : items) {
        TextState state;
        item->getTextState(state);
        if (state.vertical == on)
            continue;
        // The state is copied before it is altered, so the operation holds what undo must restore.
        before.append({item, state});
        state.vertical = on;
        item->applyTextState(state, TextState::Vertical);
    }
    if (before.isEmpty())
        return false;
    scene->pushOperation(new OpText(TextState::Vertical, before));
    scene->sendDimensionSignals();
    return true;
}

} // namespace TextCommands
