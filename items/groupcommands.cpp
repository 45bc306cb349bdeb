/*
 * Builds the grouping and ungrouping steps and the temporary group that holds a multiple
 * selection. groupItems and ungroupItems change the scene and return the undo operation without
 * pushing it, taking a record of each member first; groupSelection and ungroupPrimary combine them
 * and push the result. canGroup and canUngroup answer whether those commands apply to the current
 * selection.
 */
#include "groupcommands.h"

#include "items/group.h"
#include "items/undo/opgroup.h"
#include "items/undo/optemporary.h"
#include "items/undo/opungroup.h"

#include "document/layer.h"
#include "document/scene.h"

namespace GroupCommands {

namespace {

bool isGroup(const CanvasItem *item)
{
    return item->graphicsItem()->type() == GroupItemType;
}

bool isPermanentGroup(const CanvasItem *item)
{
    return isGroup(item) && !item->isTemporary();
}

} // namespace

OpGroup *groupItems(Scene *scene, Group *group, const QList<CanvasItem *> &items)
{
    if (!scene || !group)
        return nullptr;
    // A group the scene refuses is deleted, and no operation is made.
    if (!scene->addCanvasItemToCurrentLayer(group)) {
        delete group;
        return nullptr;
    }
    QList<MemberRecord> records;
    // The records are taken before the items join, so they hold each item's state outside the
    // group.
    for (CanvasItem *item : items)
        records.append(MemberRecord::of(item));
    // The selection group is set before the members are added.
    if (group->isTemporary() && scene->selectionGroup() != group)
        scene->setSelectionGroup(group);
    group->addMembers(items);
    group->graphicsItem()->setSelected(true);
    for (CanvasItem *item : items)
        item->graphicsItem()->setSelected(group->isTemporary());
    return new OpGroup(group, records);
}

OpUngroup *ungroupItems(Scene *scene, Group *group, bool deselect)
{
    if (!scene || !group)
        return nullptr;
    // The records are taken before release, which changes the members' z.
    QList<MemberRecord> records;
    for (CanvasItem *member : group->members())
        records.append(MemberRecord::of(member));
    const bool wasSelectionGroup = scene->selectionGroup() == group;
    if (wasSelectionGroup)
        scene->setSelectionGroup(nullptr);
    QList<CanvasItem *> released;
    group->releaseMembers(released);
    scene->removeCanvasItem(group);
    // `deselect` acts only when the group was the selection group.
    if (deselect && wasSelectionGroup) {
        for (CanvasItem *item : std::as_const(released))
            item->graphicsItem()->setSelected(false);
    }
    return new OpUngroup(group, records);
}

Op *dissolveSelectionGroup(Scene *scene)
{
    auto *group = dynamic_cast<Group *>(scene ? scene->selectionGroup() : nullptr);
    if (!group)
        return nullptr;
    // Dissolving leaves the released items selected.
    return ungroupItems(scene, group, false);
}

QList<CanvasItem *> selectedTopLevelItems(const Scene *scene)
{
    QList<CanvasItem *> result = scene->selectedCanvasItems();
    result.removeIf([](const CanvasItem *item) {
        const QGraphicsItem *parent = item->graphicsItem()->parentItem();
        // Members of any group are dropped, leaving items with no group parent.
        return parent && parent->type() == GroupItemType;
    });
    return result;
}

bool canGroup(const Scene *scene)
{
    if (!scene)
        return false;
    const QList<CanvasItem *> selected = scene->selectedCanvasItems();
    // Any selected permanent group rules grouping out; temporary groups do not count towards the
    // two items needed.
    if (std::any_of(selected.cbegin(), selected.cend(), isPermanentGroup))
        return false;
    return std::count_if(selected.cbegin(), selected.cend(),
                         [](const CanvasItem *item) { return !isGroup(item); })
           >= 2;
}

bool canUngroup(const Scene *scene)
{
    // The selection group is checked first; it is temporary, so it fails the permanence test below
    // and ungrouping then does not apply.
    const CanvasItem *primary = scene ? scene->selectionGroup() : nullptr;
    if (!primary)
        primary = scene ? scene->primaryItem() : nullptr;
    return primary && isPermanentGroup(primary) && !primary->isLocked();
}

bool groupSelection(Scene *scene)
{
    if (!scene || !scene->currentLayer())
        return false;
    bool lockedMet = false;
    QList<Op *> ops;
    QList<CanvasItem *> candidates;
    if (auto *selectionGroup = dynamic_cast<Group *>(scene->selectionGroup())) {
        const QList<CanvasItem *> held = selectionGroup->members();
        const bool hasGroups = std::any_of(held.cbegin(), held.cend(), isGroup);
        lockedMet = std::any_of(held.cbegin(), held.cend(),
                                [](const CanvasItem *item) { return item->isLocked(); });
        // Made permanent in place when nothing needs to be left out.
        if (!hasGroups && !lockedMet) {
            scene->setSelectionGroup(nullptr);
            selectionGroup->setTemporary(false);
            scene->setPrimaryItem(selectionGroup);
            scene->pushOperation(new OpTemporary(selectionGroup));
            // No locked item was met, so false is the answer here.
            return false;
        }
        // Otherwise the selection group is dissolved and its members become the candidates, minus
        // locked items and groups.
        ops.append(ungroupItems(scene, selectionGroup, false));
        candidates = held;
    } else {
        candidates = selectedTopLevelItems(scene);
    }
    QList<CanvasItem *> grouped;
    for (CanvasItem *item : std::as_const(candidates)) {
        // Locked items and nested groups are left out; only the locked ones are reported.
        if (item->isLocked())
            lockedMet = true;
        else if (!isGroup(item))
            grouped.append(item);
    }
    // With fewer than two items left, only the dissolution, if any, is pushed.
    if (grouped.size() >= 2) {
        scene->clearSelection();
        ops.append(groupItems(scene, new Group(scene->currentLayer(), false), grouped));
    }
    scene->pushOperations(ops);
    return lockedMet;
}

bool ungroupPrimary(Scene *scene)
{
    if (!canUngroup(scene))
        return false;
    auto *group = dynamic_cast<Group *>(scene->primaryItem());
    if (!group)
        return false;
    const QList<CanvasItem *> members = group->members();
    const QList<CanvasItem *> selected = scene->selectedCanvasItems();
    // Other selected items are deselected so that only the former members are selected afterwards.
    for (CanvasItem *item : selected) {
        if (item != group && !members.contains(item))
            item->graphicsItem()->setSelected(false);
    }
    OpUngroup *op = ungroupItems(scene, group, false);
    scene->pushOperation(op);
    for (CanvasItem *member : members)
        member->graphicsItem()->setSelected(true);
    return true;
}

} // namespace GroupCommands
