/*
 * Keeps done operations on an undo stack and undone ones on a redo stack, and moves each between
 * them as undo and redo replay it under the busy flag. Recording a new operation discards every
 * redo step and trims the oldest undo steps past the limit. The clean index follows both changes.
 * The enable signals fire only when a stack becomes empty or stops being empty, and each replay
 * ends by repainting the scene.
 */
#include "document/undo/history.h"

#include "document/scene.h"
#include "document/undo/op.h"

#include <QApplication>

namespace {

// Marks the busy flag for the duration of one replay, also when the replay leaves early.
class BusyScope
{
public:
    explicit BusyScope(bool *busy)
        : m_busy(busy)
    {
        *m_busy = true;
    }
    ~BusyScope() { *m_busy = false; }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    bool *m_busy;
};

} // namespace

History::History(QObject *parent)
    : QObject(parent)
{}

History::~History()
{
    deleteAll();
}

void History::add(Op *op)
{
    if (!op)
        return;
    // An operation offered during a replay shares what it holds with the operation being replayed,
    // so it gives that up instead of freeing it.
    if (m_busy) {
        op->release();
        delete op;
        return;
    }
    op->setScene(m_scene);

    const bool hadRedo = !m_redoStack.empty();
    while (!m_redoStack.empty()) {
        Op *discarded = m_redoStack.back();
        m_redoStack.pop_back();
        // Marked as deleted in the undone state, so the operation frees what it holds outside the
        // scene.
        discarded->setDiscarded(true);
        delete discarded;
    }

    // A clean state among the discarded redo steps is gone for good.
    if (m_cleanIndex > int(m_undoStack.size()))
        m_cleanIndex = -1;
    const bool wasEmpty = m_undoStack.empty();
    m_undoStack.push_back(op);
    trim();
    if (wasEmpty)
        Q_EMIT undoEnableSignal(true);
    // Nothing is left to redo after a new change.
    if (hadRedo)
        Q_EMIT redoEnableSignal(false);
}

bool History::undo()
{
    if (m_undoStack.empty()) {
        QApplication::beep();
        return false;
    }
    Op *op = m_undoStack.back();
    m_undoStack.pop_back();
    {
        // The busy flag makes add refuse anything the scene records while the operation undoes.
        BusyScope busy(&m_busy);
        op->undo();
    }
    const bool redoWasEmpty = m_redoStack.empty();
    m_redoStack.push_back(op);
    if (m_undoStack.empty())
        Q_EMIT undoEnableSignal(false);
    if (redoWasEmpty)
        Q_EMIT redoEnableSignal(true);
    repaintScene();
    return true;
}

bool History::redo()
{
    if (m_redoStack.empty()) {
        QApplication::beep();
        return false;
    }
    Op *op = m_redoStack.back();
    m_redoStack.pop_back();
    {
        BusyScope busy(&m_busy);
        op->redo();
    }
    const bool undoWasEmpty = m_undoStack.empty();
    m_undoStack.push_back(op);
    // Redo can push the undo stack past the limit, so it trims just as add does.
    trim();
    if (m_redoStack.empty())
        Q_EMIT redoEnableSignal(false);
    if (undoWasEmpty)
        Q_EMIT undoEnableSignal(true);
    repaintScene();
    return true;
}

void History::clear()
{
    deleteAll();
    Q_EMIT undoEnableSignal(false);
    Q_EMIT redoEnableSignal(false);
}

void History::trim()
{
    while (int(m_undoStack.size()) > m_limit) {
        Op *oldest = m_undoStack.front();
        m_undoStack.erase(m_undoStack.begin());
        delete oldest;
        m_trimmed = true;
        // Dropping the oldest step shifts the clean count down by one: with 51 steps and clean at
        // 1, it becomes 0. From 0 it becomes -1, which is unreachable.
        if (m_cleanIndex >= 0)
            --m_cleanIndex;
    }
}

void History::deleteAll()
{
    while (!m_undoStack.empty()) {
        Op *op = m_undoStack.back();
        m_undoStack.pop_back();
        delete op;
    }
    while (!m_redoStack.empty()) {
        Op *op = m_redoStack.back();
        m_redoStack.pop_back();
        op->setDiscarded(true);
        delete op;
    }
    m_trimmed = false;
    // An empty history counts as clean until setClean moves the clean point.
    m_cleanIndex = 0;
}

void History::setClean()
{
    m_cleanIndex = int(m_undoStack.size());
    m_unrecordedChange = false;
}

bool History::isClean() const
{
    return !m_unrecordedChange && m_cleanIndex == int(m_undoStack.size());
}

void History::repaintScene()
{
    if (m_scene)
        m_scene->update();
}
