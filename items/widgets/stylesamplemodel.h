#pragma once

#include <QAbstractListModel>
#include <QPixmap>

#include <vector>

// A list of pen or brush styles offered by the Stroke and Fill panel: each row shows its name and
// a 48 × 16 sample, and gives the Qt style as user data.
class StyleSampleModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // Qt pen styles 1 to 5, drawn as lines.
    static StyleSampleModel *createStrokeStyles(QObject *parent = nullptr);
    // Qt brush styles 0 to 14, drawn as patterns.
    static StyleSampleModel *createFillStyles(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    struct Row
    {
        QString name;
        int style = 0;
        QPixmap sample;
    };

    StyleSampleModel(std::vector<Row> rows, QObject *parent);

    std::vector<Row> m_rows;
};
