#pragma once

#include <QObject>

#include <vector>

class Op;
class Scene;

// The undo history of one poster: a bounded undo stack and a redo stack of operations, both
// owned. Undo and redo replay operations while the history is busy; operations offered during a
// replay are not recorded.
class History : public QObject
{
    Q_OBJECT

public:
    explicit History(QObject *parent = nullptr);
    ~History() override;

    void setScene(Scene *scene) { m_scene = scene; }
    Scene *scene() const { return m_scene; }

    void add(Op *op);
    bool undo();
    bool redo();
    void clear();

    bool isModified() const { return m_trimmed || !m_undoStack.empty(); }
    // The clean state is the point of the history at which the poster was last saved or read.
    // Undoing or redoing back to it makes the poster clean again; a change the history does not
    // record (a layer renamed or hidden) makes it unclean until the next save.
    void setClean();
    bool isClean() const;
    void markUnrecordedChange() { m_unrecordedChange = true; }
    int undoCount() const { return int(m_undoStack.size()); }
    int redoCount() const { return int(m_redoStack.size()); }
    bool isBusy() const { return m_busy; }
    int limit() const { return m_limit; }

Q_SIGNALS:
    void undoEnableSignal(bool bEnable);
    void redoEnableSignal(bool bEnable);

private:
    void trim();
    void deleteAll();
    void repaintScene();

    std::vector<Op *> m_undoStack;
    std::vector<Op *> m_redoStack;
    const int m_limit = 50;
    bool m_trimmed = false;
    bool m_busy = false;
    // Undo count at the clean state; -1 once that state can no longer be reached.
    int m_cleanIndex = 0;
    bool m_unrecordedChange = false;
    Scene *m_scene = nullptr;
};
