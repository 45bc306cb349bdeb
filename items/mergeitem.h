#pragma once

#include "items/pathitem.h"

#include <QString>

// The base of the items that show a data text: text items and barcodes. Besides its content it
// names the data field whose value it shows and keeps one further string for its subclasses.
class MergeItem : public PathItem
{
public:
    explicit MergeItem(Layer *layer);

    bool isMergeItem() const override { return true; }
    bool readBody(QDataStream &stream, uint version) override;
    void write(QDataStream &stream) const override;

    // Shows `value` when `name` is the item's field: answers 0 then, 1 for another field.
    virtual int mergeValue(const QString &name, const QString &value);
    virtual QString fieldName() const { return m_fieldName; }
    virtual void setFieldName(const QString &name);
    virtual QString extraText() const { return m_extraText; }
    virtual void setExtraText(const QString &text);
    virtual QString content() const { return m_content; }
    virtual void setContent(const QString &content);
    // The longest content a record may hold, in UTF-16 code units; a longer one is damage.
    virtual qsizetype maximumContentLength() const;

protected:
    // Copies the three strings as they are, without the side effects of the setters.
    void copyStringsFrom(const MergeItem &other);

private:
    QString m_content;
    QString m_extraText;
    QString m_fieldName;
};
