#pragma once

#include <QAbstractTableModel>
#include <QStringList>

// A table of display texts read from a data source such as a workbook sheet. Subclasses supply
// the source: loading a file, its size and the text of each cell. The first headerRows rows of
// the source name the columns instead of being shown as rows.
class TableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TableModel(int headerRows = 0, QObject *parent = nullptr);

    virtual QString fileName() const;
    // Loads the file; on success remembers its name and rebuilds the header texts. The model is
    // reset either way, so a failed open shows no data.
    virtual bool open(const QString &path);
    // Why the last open failed, or an empty text.
    QString errorString() const { return m_errorString; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

protected:
    virtual bool load(const QString &path) = 0;
    virtual int sourceRowCount() const = 0;
    virtual int sourceColumnCount() const = 0;
    virtual QString cellText(int row, int column) const = 0;

    int headerRows() const { return m_headerRows; }
    void setErrorString(const QString &text) { m_errorString = text; }
    // Header texts from the first row: empty titles become column names, repeated ones
    // (letter case ignored) get a number appended.
    void rebuildHeaderTexts();

private:
    int m_headerRows = 0;
    QString m_fileName;
    QStringList m_headerTexts;
    QString m_errorString;
};
