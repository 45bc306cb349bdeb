#pragma once

#include "items/undo/memberrecord.h"

#include "document/undo/op.h"

#include <QList>

class Group;

// The shared body of grouping and ungrouping, which are each other's inverse. Each step takes
// fresh records of the members before it changes them and then gives them the placement recorded
// by the previous step, so that any number of undo and redo steps put every member back exactly.
class OpGrouping : public Op
{
public:
    ~OpGrouping() override;

    void release() override { m_group = nullptr; }
    ::Group *group() const { return m_group; }

protected:
    // The operation owns the group while it is out of the scene: undone for a grouping
    // (`ownedWhenDone` false), done for an ungrouping (true).
    OpGrouping(::Group *group, const QList<MemberRecord> &records, bool ownedWhenDone);

    void regroup();
    void ungroup();

private:
    ::Group *m_group;
    QList<MemberRecord> m_records;
    bool m_ownedWhenDone;
};
