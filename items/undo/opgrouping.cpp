/*
 * Moves members into and out of a group for the grouping and ungrouping operations. regroup() and
 * ungroup() each snapshot the members' placement, change membership inside a MembershipChange,
 * reapply the previous step's records and keep the snapshot for the next step.
 */
#include "opgrouping.h"

#include "items/group.h"

#include "document/membershipchange.h"
#include "document/scene.h"

OpGrouping::OpGrouping(::Group *group, const QList<MemberRecord> &records, bool ownedWhenDone)
    : m_group(group)
    , m_records(records)
    , m_ownedWhenDone(ownedWhenDone)
{}

OpGrouping::~OpGrouping()
{
    // A group outside the scene has no members left, so deleting it deletes nothing else.
    const bool owned = m_ownedWhenDone ? !isDiscarded() : isDiscarded();
    if (owned && m_group && !m_group->scene())
        delete m_group;
}

void OpGrouping::regroup()
{
    if (!m_group || !scene())
        return;
    // The snapshot is taken before the group takes the members, so the next ungroup can give back
    // these placements.
    QList<MemberRecord> current;
    for (const MemberRecord &record : std::as_const(m_records))
        current.append(MemberRecord::of(record.item));
    // The group goes back on its own layer, whichever layer is current now.
    if (!scene()->addCanvasItem(m_group, m_group->layerId()))
        return;
    scene()->clearSelection();
    MembershipChange change(scene());
    for (const MemberRecord &record : std::as_const(m_records))
        m_group->addMember(record.item);
    // The records are applied after every addMember, so they land in the group's coordinates.
    for (const MemberRecord &record : std::as_const(m_records))
        record.apply();
    m_records = current;
    // A temporary group becomes the scene's selection group, with each member selected.
    if (m_group->isTemporary()) {
        scene()->setSelectionGroup(m_group);
        for (CanvasItem *member : m_group->members())
            member->graphicsItem()->setSelected(true);
    }
    m_group->graphicsItem()->setSelected(true);
}

void OpGrouping::ungroup()
{
    if (!m_group || !scene())
        return;
    QList<MemberRecord> current;
    for (CanvasItem *member : m_group->members())
        current.append(MemberRecord::of(member));
    // The selection group is cleared before the group leaves the scene.
    if (scene()->selectionGroup() == m_group)
        scene()->setSelectionGroup(nullptr);
    MembershipChange change(scene());
    QList<CanvasItem *> released;
    m_group->releaseMembers(released);
    scene()->removeCanvasItem(m_group);
    // The released members get back the placement they had before grouping.
    for (const MemberRecord &record : std::as_const(m_records))
        record.apply();
    m_records = current;
}
