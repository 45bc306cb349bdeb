/*
 * Runs the stroke, fill and effect commands on a scene's selection. Each command filters the
 * selected items by graphics type down to path items and changes them in place. It keeps each
 * item's prior state and then pushes one undo operation holding those states, so the change is
 * already applied when the operation is pushed.
 */
#include "items/pathcommands.h"

#include "document/canvasitem.h"
#include "document/scene.h"
#include "items/pathitem.h"
#include "items/pathstate.h"
#include "items/undo/oppatheffect.h"
#include "items/undo/oppathstate.h"

namespace PathCommands {

namespace {

bool isEffectType(int type)
{
    switch (type) {
    case TextItemType:
    case ShapeItemType:
    case DrawingItemType:
    case CurveItemType:
    case ChartItemType:
    case SmartShapeType:
    case CalendarItemType:
        return true;
    default:
        return false;
    }
}

bool isBarcodeType(int type)
{
    return type == LinearBarcodeItemType || type == TwoDBarcodeItemType;
}

// Keeps the selected items whose graphics type passes accept and that are PathItems, in the order
// selectedCanvasItems gives. A null scene gives an empty list.
template<typename Accept>
QList<PathItem *> selectedOfTypes(const Scene *scene, Accept accept)
{
    QList<PathItem *> result;
    if (!scene)
        return result;
    const QList<CanvasItem *> selected = scene->selectedCanvasItems();
    for (CanvasItem *item : selected) {
        if (!accept(item->graphicsItem()->type()))
            continue;
        if (auto *pathItem = dynamic_cast<PathItem *>(item))
            result.append(pathItem);
    }
    return result;
}

// An empty list pushes nothing, so a command that touched no items records no undo step.
void recordEffects(Scene *scene, const QList<OpPathEffect::ItemEffects> &before)
{
    if (before.isEmpty())
        return;
    scene->pushOperation(new OpPathEffect(before));
    scene->update();
}

} // namespace

QList<PathItem *> selectedEffectItems(const Scene *scene)
{
    return selectedOfTypes(scene, isEffectType);
}

QList<PathItem *> selectedPathItems(const Scene *scene)
{
    return selectedOfTypes(scene,
                           [](int type) { return isEffectType(type) || isBarcodeType(type); });
}

bool applyPathState(Scene *scene, const PathState &state, uint fields)
{
    QList<OpPathState::ItemState> before;
    const QList<PathItem *> items = selectedPathItems(scene);
    for (PathItem *item : items) {
        // The state is compared before and after the change, so items that applyPathState left as
        // they were stay out of the undo step. An unchanged selection returns false.
        PathState old;
        item->getPathState(old);
        item->applyPathState(state, fields);
        PathState now;
        item->getPathState(now);
        if (now != old)
            before.append({item, old});
    }
    if (before.isEmpty())
        return false;
    scene->pushOperation(new OpPathState(fields, before));
    scene->sendDimensionSignals();
    return true;
}

bool setEffectBit(Scene *scene, quint16 bit, bool on)
{
    QList<OpPathEffect::ItemEffects> before;
    const QList<PathItem *> items = selectedPathItems(scene);
    // Every item is recorded even when its bit was already set, so the result is true whenever a
    // path item is selected. Example: code 0x5 with bit 0x2 on gives 0x7, and off leaves 0x5.
    for (PathItem *item : items) {
        const quint16 code = item->effects();
        item->setEffects(on ? quint16(code | bit) : quint16(code & ~bit));
        before.append({item, code});
    }
    recordEffects(scene, before);
    return !before.isEmpty();
}

bool setShadow(Scene *scene, bool on)
{
    if (!on)
        return setEffectBit(scene, PathItem::Shadow, false);
    // Switching on reaches only effect items, so selected barcodes get no shadow.
    QList<OpPathEffect::ItemEffects> before;
    const QList<PathItem *> items = selectedEffectItems(scene);
    for (PathItem *item : items) {
        const quint16 code = item->effects();
        item->setShadowOffset(QPointF(2.0, 2.0));
        item->setEffects(quint16(code | PathItem::Shadow));
        before.append({item, code});
    }
    recordEffects(scene, before);
    return !before.isEmpty();
}

} // namespace PathCommands
