#pragma once

#include "document/undo/op.h"

#include <QList>

// Several operations recorded as one user action. Undo walks the members backwards, redo
// forwards; the compound owns its members.
class OpMulti : public Op
{
public:
    explicit OpMulti(const QList<Op *> &members);
    ~OpMulti() override;

    int type() const override { return Multi; }
    void undo() override;
    void redo() override;
    void release() override;
    void setScene(Scene *scene) override;

    const QList<Op *> &members() const { return m_members; }

private:
    QList<Op *> m_members;
};
