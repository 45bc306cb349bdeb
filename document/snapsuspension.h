#pragma once

#include "app/config.h"

// Switches grid snapping off for its lifetime, so that stored positions are applied exactly.
class SnapSuspension
{
public:
    SnapSuspension()
        : m_wasOn(Config::instance().isSnapToGrid())
    {
        Config::instance().setSnapToGrid(false);
    }
    ~SnapSuspension() { Config::instance().setSnapToGrid(m_wasOn); }
    SnapSuspension(const SnapSuspension &) = delete;
    SnapSuspension &operator=(const SnapSuspension &) = delete;

private:
    bool m_wasOn;
};
