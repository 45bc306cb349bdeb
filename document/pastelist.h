#pragma once

#include <QList>
#include <QObject>

class CanvasItem;

// The program's own clipboard: private copies of canvas items that belong to no scene, so that
// they can be pasted into any open poster. The list owns its items.
class PasteList : public QObject
{
    Q_OBJECT

public:
    explicit PasteList(QObject *parent = nullptr);
    ~PasteList() override;

    QList<CanvasItem *> items() const { return m_items; }
    bool isEmpty() const { return m_items.isEmpty(); }
    // Deletes the current contents and takes the given items.
    void setItems(const QList<CanvasItem *> &items);

    // Copies made without a layer: clipboard contents outlive the poster they came from, so a
    // copy must not refer to one of its layers. Items that cannot be copied are left out.
    static QList<CanvasItem *> cloneItems(const QList<CanvasItem *> &items);

Q_SIGNALS:
    // Sent when the clipboard turns empty or non-empty.
    void pasteEnableSignal(bool bEnable);

private:
    QList<CanvasItem *> m_items;
};
