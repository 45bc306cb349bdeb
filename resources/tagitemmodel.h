#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <cstdint>

struct pdrRepository;

// The repository's tags in case-blind text order, loaded a batch at a time as a view scrolls.
// The display and edit roles give a tag's text, the user role its id. A batch shorter than
// asked ends the list, whatever the count said.
class TagItemModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int BatchSize = 5;

    explicit TagItemModel(QObject *parent = nullptr);

    // Drops every row and counts the tags of the handle (none with a null handle).
    void setRepository(pdrRepository *repository);
    int total() const { return m_total; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    struct Tag
    {
        int32_t id = 0;
        QString text;
    };

    pdrRepository *m_repository = nullptr;
    QList<Tag> m_rows;
    int m_total = 0;
};
