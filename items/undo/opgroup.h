#pragma once

#include "items/undo/opgrouping.h"

// Items were grouped. Undone, the operation holds the empty group out of the scene.
class OpGroup : public OpGrouping
{
public:
    OpGroup(::Group *group, const QList<MemberRecord> &records)
        : OpGrouping(group, records, false)
    {}

    int type() const override { return Op::Group; }
    void undo() override { ungroup(); }
    void redo() override { regroup(); }
};
