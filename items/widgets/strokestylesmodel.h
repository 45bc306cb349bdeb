#pragma once

#include <QAbstractListModel>

// The dash styles offered by the Stroke and Fill panel: Qt pen styles 1 to 5, each with its name,
// its style as user data and a 48 × 16 sample line.
class StrokeStylesModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit StrokeStylesModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The row that holds a style, or -1.
    static int rowOf(int penStyle);

private:
    QString name(int row) const;
};
