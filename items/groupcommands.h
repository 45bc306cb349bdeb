#pragma once

#include <QList>

class CanvasItem;
class Group;
class Op;
class OpGroup;
class OpUngroup;
class Scene;

// Grouping and ungrouping on a scene, and the Group and Ungroup commands built on them.
namespace GroupCommands {

// Puts the group on the current layer and the items into it. Answers the operation that undoes
// it, for the caller to record; null (the group deleted) when the layer refuses the group.
OpGroup *groupItems(Scene *scene, Group *group, const QList<CanvasItem *> &items);
// Releases the group's members and takes the group out of the scene; the answered operation
// holds it. With `deselect`, the former members of the selection group end up unselected.
OpUngroup *ungroupItems(Scene *scene, Group *group, bool deselect);

// Dissolves the temporary selection group, for a command that then works on the former members
// in the same undo step. Null when there is none.
Op *dissolveSelectionGroup(Scene *scene);

// The selected items the edit commands act on: a group stands for its members.
QList<CanvasItem *> selectedTopLevelItems(const Scene *scene);

bool canGroup(const Scene *scene);
bool canUngroup(const Scene *scene);

// The Group command: makes the selection group permanent, or groups the selected items that are
// neither locked nor groups when there are at least two. Answers whether locked items were left
// out, which the user is told.
bool groupSelection(Scene *scene);
// The Ungroup command on the primary item, a permanent unlocked group.
bool ungroupPrimary(Scene *scene);

} // namespace GroupCommands
