#pragma once

#include "tablemodel.h"

#include <memory>

namespace Workbook {
class BookInterface;
class FileBook;
} // namespace Workbook

// One sheet of an xls or xlsx workbook as a table of the texts the spreadsheet shows, aligned
// as the cells' formats say.
class XlTableModel : public TableModel
{
    Q_OBJECT

public:
    // xlsx names the format the caller expects; the file's content decides which reader reads
    // it, since extensions are often wrong.
    explicit XlTableModel(bool xlsx, int headerRows = 0, QObject *parent = nullptr);
    ~XlTableModel() override;

    bool isXlsx() const { return m_xlsx; }
    // The names of the sheets that hold data, in sheet order.
    QStringList sheetNames() const;
    // Shows the sheet of that name; false when no sheet has that name.
    bool selectSheet(const QString &name);
    // Shows the sheet at a 0-based index among all sheets of the workbook.
    bool selectSheetAt(int index);
    // The 0-based index of the sheet shown, or -1 without a workbook.
    int currentSheet() const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    static QString errorText(int errorCode);

protected:
    bool load(const QString &path) override;
    int sourceRowCount() const override;
    int sourceColumnCount() const override;
    QString cellText(int row, int column) const override;

private:
    Qt::Alignment cellAlignment(int row, int column) const;

    bool m_xlsx = false;
    std::unique_ptr<Workbook::FileBook> m_book;
};
