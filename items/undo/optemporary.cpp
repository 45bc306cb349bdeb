/*
 * Flips the group's temporary flag on each call, and keeps the scene's selection group pointing at
 * the group only while it is temporary.
 */
#include "optemporary.h"

#include "items/group.h"

#include "document/scene.h"

void OpTemporary::undo()
{
    if (!m_group || !scene())
        return;
    const bool temporary = !m_group->isTemporary();
    m_group->setTemporary(temporary);
    if (temporary)
        scene()->setSelectionGroup(m_group);
    else if (scene()->selectionGroup() == m_group)
        scene()->setSelectionGroup(nullptr);
}
