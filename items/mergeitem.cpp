/*
 * Reads, writes and merges the three strings a data-showing path item keeps after its path record.
 * The body is the path part, then content, extra text and field name in that order, and write
 * mirrors that order. Merging replaces the content only for the item's own field.
 */
#include "mergeitem.h"

#include "document/file/boundedread.h"

#include <QDataStream>

#include <limits>

MergeItem::MergeItem(Layer *layer)
    : PathItem(layer)
{}

bool MergeItem::readBody(QDataStream &stream, uint version)
{
    if (version != firstRecordVersion && version != recordVersion)
        return false;
    if (!PathItem::readBody(stream, version))
        return false;
    QString content, extraText, fieldName;
    // Only the content gets a cap here, and it comes from the virtual maximumContentLength, so a
    // subclass can lower it.
    if (!BoundedRead::readString(stream, content, maximumContentLength())
        || !BoundedRead::readString(stream, extraText)
        || !BoundedRead::readString(stream, fieldName))
        return false;
    // The setters run only after all three strings have read, so a failed string read changes none
    // of them.
    setContent(content);
    setExtraText(extraText);
    setFieldName(fieldName);
    return true;
}

void MergeItem::write(QDataStream &stream) const
{
    PathItem::write(stream);
    // The virtual content: a subclass may keep its data text elsewhere.
    stream << content() << m_extraText << m_fieldName;
}

int MergeItem::mergeValue(const QString &name, const QString &value)
{
    if (name != m_fieldName)
        return 1;
    setContent(value);
    return 0;
}

void MergeItem::setFieldName(const QString &name)
{
    if (name != m_fieldName)
        m_fieldName = name;
}

void MergeItem::setExtraText(const QString &text)
{
    m_extraText = text;
}

qsizetype MergeItem::maximumContentLength() const
{
    // Bounded by the bytes the record holds alone.
    return std::numeric_limits<qint32>::max();
}

void MergeItem::setContent(const QString &content)
{
    m_content = content;
}

void MergeItem::copyStringsFrom(const MergeItem &other)
{
    m_content = other.m_content;
    m_extraText = other.m_extraText;
    m_fieldName = other.m_fieldName;
}
