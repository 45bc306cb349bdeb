#pragma once

#include "document/scene.h"
#include "document/snapsuspension.h"

#include <QPointer>

// Taking an item into a group or out of it moves it in its parent's coordinates. For its lifetime
// such moves are applied exactly: grid snapping is off and locked items may move, so that
// membership changes never shift or refuse an item.
class MembershipChange
{
public:
    explicit MembershipChange(Scene *scene)
        : m_scene(scene)
        , m_wasMovingLocked(scene && scene->isMovingLocked())
    {
        if (scene)
            scene->setMovingLocked(true);
    }
    ~MembershipChange()
    {
        if (m_scene)
            m_scene->setMovingLocked(m_wasMovingLocked);
    }
    MembershipChange(const MembershipChange &) = delete;
    MembershipChange &operator=(const MembershipChange &) = delete;

private:
    SnapSuspension m_snapSuspension;
    QPointer<Scene> m_scene;
    bool m_wasMovingLocked;
};
