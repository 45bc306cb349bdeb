/*
 * Forwards each operation call to the members of a compound: undo runs last member first, while
 * redo, release and scene assignment run in recorded order.
 */
#include "document/undo/opmulti.h"

OpMulti::OpMulti(const QList<Op *> &members)
    : m_members(members)
{}

OpMulti::~OpMulti()
{
    for (auto it = m_members.crbegin(); it != m_members.crend(); ++it) {
        // Each member inherits the compound's discarded flag before deletion, so it can free what
        // it holds.
        if (isDiscarded())
            (*it)->setDiscarded(true);
        delete *it;
    }
}

void OpMulti::undo()
{
    for (auto it = m_members.crbegin(); it != m_members.crend(); ++it)
        (*it)->undo();
}

void OpMulti::redo()
{
    for (Op *member : std::as_const(m_members))
        member->redo();
}

void OpMulti::release()
{
    for (Op *member : std::as_const(m_members))
        member->release();
}

void OpMulti::setScene(Scene *scene)
{
    Op::setScene(scene);
    for (Op *member : std::as_const(m_members))
        member->setScene(scene);
}
