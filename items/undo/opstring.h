#pragma once

#include "document/undo/op.h"

#include <QString>

class MergeItem;

// The text of an item changed; undo and redo swap the item's content with the stored one.
class OpString : public Op
{
public:
    OpString(MergeItem *item, const QString &content);

    int type() const override { return String; }
    void undo() override;

private:
    MergeItem *m_item;
    QString m_content;
};
