/*
 * Swaps the merge item's content with the stored text, so each call reverses the one before, then
 * sends the scene's dimension signals.
 */
#include "opstring.h"

#include "document/scene.h"
#include "items/mergeitem.h"

OpString::OpString(MergeItem *item, const QString &content)
    : m_item(item)
    , m_content(content)
{}

void OpString::undo()
{
    const QString current = m_item->content();
    m_item->setContent(m_content);
    m_content = current;
    if (scene())
        scene()->sendDimensionSignals();
}
