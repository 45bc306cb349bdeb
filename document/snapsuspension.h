#pragma once

#include "document/scene.h"

#include <QPointer>

// Suspends snapping to the grid in a scene for its lifetime, for moves that must land exactly
// where they are told (stored positions, undo, copies). The user's own setting is left alone.
class SnapSuspension
{
public:
    explicit SnapSuspension(Scene *scene)
        : m_scene(scene)
        , m_wasSuspended(scene && scene->isSnappingSuspended())
    {
        if (m_scene)
            m_scene->setSnappingSuspended(true);
    }
    ~SnapSuspension()
    {
        if (m_scene)
            m_scene->setSnappingSuspended(m_wasSuspended);
    }
    SnapSuspension(const SnapSuspension &) = delete;
    SnapSuspension &operator=(const SnapSuspension &) = delete;

private:
    QPointer<Scene> m_scene;
    bool m_wasSuspended;
};
