#pragma once

#include <QAbstractListModel>

// The fill patterns offered by the Stroke and Fill panel: Qt brush styles 0 to 14, each with its
// name, its style as user data and a 48 × 16 sample of the pattern.
class FillStylesModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit FillStylesModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The row that holds a style, or -1.
    static int rowOf(int brushStyle);

private:
    QString name(int row) const;
};
