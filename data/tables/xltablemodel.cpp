/*
 * Shows one sheet of a FileBook through TableModel. load() reads the file and may switch to a
 * sheet that holds data. selectSheetAt() switches sheets inside a model reset and rebuilds the
 * titles. Every cell read goes to the book's active sheet: cellText() turns numbers into text
 * through NumberFormat with the book's formats, and data() adds each cell's alignment from its
 * cell format.
 */
#include "xltablemodel.h"

#include "data/format/numberformat.h"
#include "data/workbook/filebook.h"

XlTableModel::XlTableModel(bool xlsx, int headerRows, QObject *parent)
    : TableModel(headerRows, parent)
    , m_xlsx(xlsx)
{}

XlTableModel::~XlTableModel() = default;

bool XlTableModel::load(const QString &path)
{
    // The book is created once and reused; FileBook::load() replaces its contents on each open.
    if (!m_book)
        m_book = std::make_unique<Workbook::FileBook>();
    if (!m_book->load(path)) {
        setErrorString(m_book->errorString());
        return false;
    }
    // A workbook saved with an empty sheet in front still shows its data: the first sheet
    // that holds any takes the empty active sheet's place.
    const int active = m_book->activeSheet();
    // The switch happens only when the active sheet is empty; if no sheet holds data, the active
    // sheet stays as it was.
    if (m_book->lastRow(active) == 0) {
        for (int sheet = 0; sheet < m_book->sheetCount(); ++sheet) {
            if (m_book->lastRow(sheet) > 0) {
                m_book->setActiveSheet(sheet);
                break;
            }
        }
    }
    return true;
}

QStringList XlTableModel::sheetNames() const
{
    QStringList names;
    // Empty sheets are left out, so a position in this list need not equal the sheet index that
    // selectSheetAt() takes.
    for (int sheet = 0; m_book && sheet < m_book->sheetCount(); ++sheet) {
        if (m_book->lastRow(sheet) > 0)
            names.append(m_book->sheetName(sheet));
    }
    return names;
}

bool XlTableModel::selectSheet(const QString &name)
{
    for (int sheet = 0; m_book && sheet < m_book->sheetCount(); ++sheet) {
        // The first sheet with exactly this name wins, with letter case counting.
        if (m_book->sheetName(sheet) == name)
            return selectSheetAt(sheet);
    }
    return false;
}

bool XlTableModel::selectSheetAt(int index)
{
    // Out-of-range indexes return false without resetting the model.
    if (!m_book || index < 0 || index >= m_book->sheetCount())
        return false;
    beginResetModel();
    m_book->setActiveSheet(index);
    // The new sheet's row 0 gives the column titles.
    rebuildHeaderTexts();
    endResetModel();
    return true;
}

int XlTableModel::currentSheet() const
{
    // A loaded book with no sheets also gives -1.
    return m_book && m_book->sheetCount() > 0 ? m_book->activeSheet() : -1;
}

int XlTableModel::sourceRowCount() const
{
    return m_book ? m_book->lastRow(m_book->activeSheet()) : 0;
}

int XlTableModel::sourceColumnCount() const
{
    return m_book ? m_book->lastColumn(m_book->activeSheet()) : 0;
}

QString XlTableModel::errorText(int errorCode)
{
    switch (errorCode) {
    case 0:
        return QStringLiteral("#NULL!");
    case 7:
        return QStringLiteral("#DIV/0!");
    case 15:
        return QStringLiteral("#VALUE!");
    case 23:
        return QStringLiteral("#REF!");
    case 29:
        return QStringLiteral("#NAME?");
    case 36:
        return QStringLiteral("#NUM!");
    case 42:
        return QStringLiteral("#N/A");
    case 255:
        return QString();
    }
    // 255, the default of a Cell, shows nothing; any other code not listed, such as 5, shows
    // "#UNKNOWN5".
    return QStringLiteral("#UNKNOWN") + QString::number(errorCode);
}

QString XlTableModel::cellText(int row, int column) const
{
    if (!m_book)
        return QString();
    const Workbook::Cell *cell = m_book->cell(m_book->activeSheet(), row, column);
    if (!cell)
        return QString();
    switch (cell->type) {
    case Workbook::CellType::Number: {
        const Workbook::CellFormat *format = m_book->cellFormat(cell->formatIndex);
        // A cell whose format index is out of range is formatted with identifier 0.
        return NumberFormat::formatNumber(cell->number, format ? format->numberFormatId : 0,
                                          m_book.get());
    }
    case Workbook::CellType::String:
        return cell->text;
    case Workbook::CellType::Boolean:
        return cell->boolean ? tr("True") : tr("False");
    case Workbook::CellType::Error:
        return errorText(cell->errorCode);
    case Workbook::CellType::Empty:
    case Workbook::CellType::Blank:
        break;
    }
    return QString();
}

Qt::Alignment XlTableModel::cellAlignment(int row, int column) const
{
    const Workbook::Cell *cell
        = m_book ? m_book->cell(m_book->activeSheet(), row, column) : nullptr;
    // No cell or no cell format leaves the text left aligned and vertically centred.
    const Workbook::CellFormat *format = cell ? m_book->cellFormat(cell->formatIndex) : nullptr;
    if (!format)
        return Qt::AlignLeft | Qt::AlignVCenter;

    Qt::Alignment vertical = Qt::AlignVCenter;
    if (format->verticalAlignment == Workbook::VerticalAlignment::Top)
        vertical = Qt::AlignTop;
    else if (format->verticalAlignment == Workbook::VerticalAlignment::Bottom)
        vertical = Qt::AlignBottom;

    Qt::Alignment horizontal = Qt::AlignLeft;
    switch (format->horizontalAlignment) {
    case Workbook::HorizontalAlignment::Center:
        horizontal = Qt::AlignHCenter;
        break;
    case Workbook::HorizontalAlignment::Right:
        horizontal = Qt::AlignRight;
        break;
    case Workbook::HorizontalAlignment::Justify:
        horizontal = Qt::AlignJustify;
        break;
    case Workbook::HorizontalAlignment::General:
        // General alignment right-aligns numbers and left-aligns everything else.
        horizontal = cell->type == Workbook::CellType::Number ? Qt::AlignRight : Qt::AlignLeft;
        break;
    // Left, Fill, Merge and Distributed stay left aligned.
    default:
        break;
    }
    return horizontal | vertical;
}

QVariant XlTableModel::data(const QModelIndex &index, int role) const
{
    if (index.isValid() && role == Qt::TextAlignmentRole)
        return QVariant(cellAlignment(index.row() + headerRows(), index.column()));
    return TableModel::data(index, role);
}
