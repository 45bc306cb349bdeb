#pragma once

#include "items/undo/opgrouping.h"

// A group was dissolved. While done, the operation holds the empty group out of the scene.
class OpUngroup : public OpGrouping
{
public:
    OpUngroup(::Group *group, const QList<MemberRecord> &records)
        : OpGrouping(group, records, true)
    {}

    int type() const override { return Op::Ungroup; }
    void undo() override { regroup(); }
    void redo() override { ungroup(); }
};
