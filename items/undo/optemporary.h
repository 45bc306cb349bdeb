#pragma once

#include "document/undo/op.h"

class Group;

// A group switched between permanent and temporary (the selection group). Undo and redo toggle.
class OpTemporary : public Op
{
public:
    explicit OpTemporary(::Group *group)
        : m_group(group)
    {}

    int type() const override { return Temporary; }
    void undo() override;

private:
    ::Group *m_group;
};
