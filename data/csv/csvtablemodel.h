#pragma once

#include "csvrowparser.h"

#include "data/tables/tablemodel.h"

#include <QFile>
#include <QList>
#include <QStringList>

// A CSV file as a table of texts. The model never holds the whole file: it keeps the start of
// every row and the fields of the one row parsed last, and reads rows again as they are asked
// for. A file that is valid UTF-8 is read as UTF-8, any other file one byte per character. The
// table is as wide as the widest row.
class CsvTableModel : public TableModel
{
    Q_OBJECT

public:
    explicit CsvTableModel(int headerRows = 0, QObject *parent = nullptr);

    // Opens and indexes the file. A missing file is refused without a message; a file that
    // cannot be opened or read is reported through errorOccurred().
    bool open(const QString &path) override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // A message for the user, with its title; sent once for each problem.
    void errorOccurred(const QString &title, const QString &text);

protected:
    bool load(const QString &path) override;
    int sourceRowCount() const override;
    int sourceColumnCount() const override;
    QString cellText(int row, int column) const override;

private:
    void clear();
    bool buildIndex();
    const QStringList *rowFields(qsizetype row) const;
    void reportReadError(int errorNumber) const;
    void reportError(const QString &title, const QString &text) const;

    mutable QFile m_file;
    QList<qint64> m_rowPositions;
    CsvRowParser::Encoding m_encoding = CsvRowParser::Encoding::Latin1;
    int m_columnCount = 0;
    bool m_indexed = false;
    mutable qsizetype m_cachedRow = -1;
    mutable QStringList m_cachedFields;
    mutable bool m_readFailed = false;
};
