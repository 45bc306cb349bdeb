#pragma once

#include "document/scene.h"
#include "document/snapsuspension.h"

#include <QPointer>

// Taking an item into a group or out of it moves it in its parent's coordinates. For its lifetime
// such moves are applied exactly: neither grid snapping, the item's lock nor the poster's edge
// rule shifts or refuses an item.
class MembershipChange
{
public:
    explicit MembershipChange(Scene *scene)
        : m_snapSuspension(scene)
        , m_scene(scene)
        , m_wasExact(scene && scene->isExactPlacement())
    {
        if (scene)
            scene->setExactPlacement(true);
    }
    ~MembershipChange()
    {
        if (m_scene)
            m_scene->setExactPlacement(m_wasExact);
    }
    MembershipChange(const MembershipChange &) = delete;
    MembershipChange &operator=(const MembershipChange &) = delete;

private:
    SnapSuspension m_snapSuspension;
    QPointer<Scene> m_scene;
    bool m_wasExact;
};
