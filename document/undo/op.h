#pragma once

class Scene;

// One recorded change of a poster. An operation holds what it needs to reverse the change and to
// apply it again. An operation that took items out of the scene owns them while it stays in that
// state; `isDiscarded()` tells which state it is deleted in (false: done, true: undone).
class Op
{
public:
    enum Type {
        Multi = 0,
        Copy = 1,
        Cut = 2,
        Delete = 3,
        Insert = 4,
        MoveXY = 5,
        MoveZ = 6,
        Paste = 7,
        Rotate = 8,
        Resize = 9,
        Point = 10,
        String = 11,
        Text = 12,
        Linear = 13,
        TwoD = 14,
        Symbol = 15,
        Shape = 16,
        Drawing = 17,
        Curve = 18,
        Chart = 19,
        Lock = 20,
        Dim = 21,
        PathState = 22,
        PathEffect = 23,
        Group = 24,
        Ungroup = 25,
        Temporary = 26,
        LayerRename = 27,
        LayerCreate = 28,
        LayerDestroy = 29,
        FontSize = 30,
        // Changes made in the layer panel, so that they undo like every other change.
        LayerMove = 31,
        LayerVisible = 32,
    };

    Op() = default;
    virtual ~Op() = default;
    Op(const Op &) = delete;
    Op &operator=(const Op &) = delete;

    virtual int type() const = 0;
    virtual void undo() = 0;
    // Most operations are swaps, so applying them again is the same step as reversing them.
    virtual void redo() { undo(); }

    // Gives up everything the operation owns without deleting it. The history calls this for an
    // operation it refuses while it replays another one: what the refused operation holds is
    // still held by the operation being replayed.
    virtual void release() {}

    bool isDiscarded() const { return m_discarded; }
    virtual void setDiscarded(bool discarded) { m_discarded = discarded; }
    Scene *scene() const { return m_scene; }
    virtual void setScene(Scene *scene) { m_scene = scene; }

private:
    bool m_discarded = false;
    Scene *m_scene = nullptr;
};
