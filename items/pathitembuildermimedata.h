#pragma once

#include <QList>
#include <QMimeData>

class ItemBuilder;

// Palette entries dragged onto a poster. The data lives in this process only: it holds pointers
// to the palette's builders and no bytes, and answers for its own format name only.
class PathItemBuilderMimeData : public QMimeData
{
    Q_OBJECT

public:
    static const QString formatName;

    explicit PathItemBuilderMimeData(const QList<const ItemBuilder *> &builders = {});

    QList<const ItemBuilder *> builders() const { return m_builders; }
    void setBuilders(const QList<const ItemBuilder *> &builders) { m_builders = builders; }

    bool hasFormat(const QString &mimeType) const override;

private:
    QList<const ItemBuilder *> m_builders;
};
