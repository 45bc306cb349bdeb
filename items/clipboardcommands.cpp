/*
 * Cut, Copy and Paste between a scene and a PasteList, each pushing its undo operations onto the
 * scene. Copy and Cut first dissolve the temporary selection group and push that dissolution
 * together with their own operation, and they hand clones of the clipboard's former contents to
 * that operation. Paste clones the clipboard into the current layer, shifted by a paste offset
 * kept here and shared by every scene, which advances after each paste onto a non-empty poster.
 */
#include "clipboardcommands.h"

#include "items/groupcommands.h"

#include "document/canvasitem.h"
#include "document/layer.h"
#include "document/pastelist.h"
#include "document/scene.h"
#include "document/snapsuspension.h"
#include "document/undo/opcopy.h"
#include "document/undo/opcut.h"
#include "document/undo/oppaste.h"
#include "platform/dialogs.h"

#include <QCoreApplication>

#include <algorithm>

namespace ClipboardCommands {

namespace {

// Starts at (0, 0); only resetPasteOffset and the wrap in advancePasteOffset bring it back there.
QPointF s_pasteOffset;

void warnCloneFailed()
{
    Dialogs::warning(
        nullptr, QCoreApplication::translate("ClipboardCommands", "Warning"),
        QCoreApplication::translate("ClipboardCommands", "Memory allocation for new item failed."));
}

// Adds a copy to the current layer; a refused copy is deleted.
bool addPasted(Scene *scene, CanvasItem *copy, QList<CanvasItem *> &pasted)
{
    if (!scene->addCanvasItemToCurrentLayer(copy)) {
        delete copy;
        return false;
    }
    pasted.append(copy);
    return true;
}

// The top-level items from the lowest of `items` upwards, in stacking order.
QList<CanvasItem *> stackingFrom(const Scene *scene, const QList<CanvasItem *> &items)
{
    QList<CanvasItem *> stacking = scene->canvasItems();
    // Items with a parent (group members) are dropped, so the indexes count top-level items only.
    stacking.removeIf([](const CanvasItem *item) { return item->graphicsItem()->parentItem(); });
    // Starting past the end means that when none of `items` is found, mid returns an empty list.
    qsizetype lowest = stacking.size();
    for (const CanvasItem *item : items) {
        const qsizetype index = stacking.indexOf(item);
        if (index >= 0)
            lowest = std::min(lowest, index);
    }
    return stacking.mid(lowest);
}

QPointF topLeftOf(const QList<CanvasItem *> &items)
{
    // Any real position is smaller than this start; an empty list returns it unchanged.
    QPointF corner(1e99, 1e99);
    for (const CanvasItem *item : items) {
        const QPointF position = item->position();
        corner = QPointF(std::min(corner.x(), position.x()), std::min(corner.y(), position.y()));
    }
    return corner;
}

void advancePasteOffset(const Scene *scene)
{
    const QSizeF step = scene->gridSpacing();
    s_pasteOffset += QPointF(step.width(), step.height());
    const QSizeF poster = scene->posterSize();
    // With a 5 mm grid on a 100 mm wide poster the offset goes 5, 10 … 50; the step to 55 passes
    // half the width and returns it to (0, 0).
    if (s_pasteOffset.x() > 0.5 * poster.width() || s_pasteOffset.y() > 0.5 * poster.height())
        s_pasteOffset = QPointF();
}

} // namespace

QPointF pasteOffset()
{
    return s_pasteOffset;
}

void resetPasteOffset()
{
    s_pasteOffset = QPointF();
}

void copySelection(Scene *scene, PasteList &clipboard)
{
    if (!scene)
        return;
    // The selection group is dissolved first, in the same step, so that the copies are taken
    // from the members at their places on the poster.
    Op *dissolved = GroupCommands::dissolveSelectionGroup(scene);
    const QList<CanvasItem *> selection = GroupCommands::selectedTopLevelItems(scene);
    // The former contents are cloned before the clipboard is replaced, so the operation can put
    // them back on undo.
    const QList<CanvasItem *> prior = PasteList::cloneItems(clipboard.items());
    const QList<CanvasItem *> copies = PasteList::cloneItems(selection);
    scene->pushOperations({dissolved, new OpCopy(copies, prior, &clipboard)});
    // The clipboard gets its own clones of the selection, separate from those handed to the
    // operation.
    clipboard.setItems(PasteList::cloneItems(selection));
}

bool cutSelection(Scene *scene, PasteList &clipboard)
{
    if (!scene)
        return false;
    Op *dissolved = GroupCommands::dissolveSelectionGroup(scene);
    const QList<CanvasItem *> selection = GroupCommands::selectedTopLevelItems(scene);
    QList<CanvasItem *> collected;
    for (CanvasItem *item : selection) {
        // Locked and temporary items stay on the poster and are deselected so that they do not
        // look cut.
        if (item->isLocked() || item->isTemporary())
            item->graphicsItem()->setSelected(false);
        else
            collected.append(item);
    }
    if (collected.isEmpty()) {
        // Even with nothing to cut, the dissolution of the selection group is still recorded.
        scene->pushOperation(dissolved);
        return false;
    }
    // The stacking order is captured before removal so the operation can restore the items to
    // their places.
    const QList<CanvasItem *> stacking = stackingFrom(scene, collected);
    for (CanvasItem *item : std::as_const(collected))
        scene->removeCanvasItem(item);
    const QList<CanvasItem *> prior = PasteList::cloneItems(clipboard.items());
    scene->pushOperations({dissolved, new OpCut(collected, stacking, prior, &clipboard)});
    clipboard.setItems(PasteList::cloneItems(collected));
    Q_EMIT scene->selectionChanged();
    return true;
}

bool paste(Scene *scene, PasteList &clipboard)
{
    const QList<CanvasItem *> contents = clipboard.items();
    if (!scene || contents.isEmpty() || !scene->currentLayer())
        return false;
    scene->clearSelection();
    // Decided before any copy is added, so that every copy of this paste is placed the same way.
    const bool emptyPoster = scene->canvasItems().isEmpty();
    // The shift carries the contents' top-left corner onto the offset: a corner at (30, 40) with
    // an offset of (10, 10) gives a shift of (-20, -30).
    const QPointF shift = emptyPoster ? QPointF() : s_pasteOffset - topLeftOf(contents);
    // A hidden layer refuses every copy; it says so once.
    const bool layerRefuses = !scene->currentLayer()->isVisible();
    QList<CanvasItem *> pasted;
    for (const CanvasItem *item : contents) {
        CanvasItem *copy = item->clone(scene->currentLayer());
        if (!copy) {
            warnCloneFailed();
            continue;
        }
        {
            // Snapping is off while the copy is placed, so it lands exactly at the computed place.
            SnapSuspension suspension(scene);
            if (emptyPoster)
                copy->graphicsItem()->setPos(item->graphicsItem()->pos());
            else
                copy->setPosition(item->position() + shift);
        }
        // A refused copy is deleted inside addPasted and never reaches `pasted`.
        addPasted(scene, copy, pasted);
        if (layerRefuses)
            break;
    }
    // The offset advances even when every copy was refused.
    if (!emptyPoster)
        advancePasteOffset(scene);
    if (pasted.isEmpty())
        return false;
    // The item menu is requested for the last copy added.
    scene->requestItemMenu(pasted.constLast(), QPoint(0, 0));
    for (CanvasItem *item : std::as_const(pasted))
        item->graphicsItem()->setSelected(true);
    scene->pushOperation(new OpPaste(pasted));
    Q_EMIT scene->selectionChanged();
    return true;
}

} // namespace ClipboardCommands
