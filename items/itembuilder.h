#pragma once

#include <QIcon>
#include <QString>

class CanvasItem;

// One entry of the item palette: it makes a new item of its kind on request. The palette owns
// its builders; drag data and models only point to them.
class ItemBuilder
{
public:
    virtual ~ItemBuilder() = default;

    QString label() const { return m_label; }
    void setLabel(const QString &label) { m_label = label; }
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString &toolTip) { m_toolTip = toolTip; }
    QIcon icon() const { return m_icon; }
    void setIcon(const QIcon &icon) { m_icon = icon; }

    // A new item in no layer and no scene, owned by the caller; null when none is made (a
    // cancelled dialog, a file that did not load).
    virtual CanvasItem *build() const = 0;
    // Whether building asks the user something first, so that a drop builds it only after the
    // drag has ended.
    virtual bool isInteractive() const { return false; }
    // An item to draw the entry's icon from, owned by the caller; null when there is none. It
    // never asks the user anything.
    virtual CanvasItem *sample() const { return isInteractive() ? nullptr : build(); }

private:
    QString m_label;
    QString m_toolTip;
    QIcon m_icon;
};
