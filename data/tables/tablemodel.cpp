/*
 * Base table model that hides the first headerRows source rows and turns row 0 into column titles.
 * open() wraps the subclass's load() in a model reset and then rebuilds the titles through
 * cellText(). rowCount() and data() shift every row by headerRows, so view row 0 is source row
 * headerRows.
 */
#include "tablemodel.h"

#include "spreadsheetcolumn.h"

TableModel::TableModel(int headerRows, QObject *parent)
    : QAbstractTableModel(parent)
    , m_headerRows(std::max(headerRows, 0))
{}

QString TableModel::fileName() const
{
    return m_fileName;
}

bool TableModel::open(const QString &path)
{
    beginResetModel();
    // Cleared before load() so that an error load() sets with setErrorString() is what remains.
    m_errorString.clear();
    const bool ok = load(path);
    m_fileName = ok ? path : QString();
    rebuildHeaderTexts();
    endResetModel();
    return ok;
}

void TableModel::rebuildHeaderTexts()
{
    m_headerTexts.clear();
    if (m_headerRows == 0)
        return;
    const int columns = sourceColumnCount();
    for (int column = 0; column < columns; ++column) {
        // Only source row 0 names columns; any further header rows are just hidden.
        QString text = cellText(0, column);
        if (text.isEmpty())
            text = SpreadsheetColumn::name(column);
        const QString own = text;
        // Each retry appends to the original title, so "Name" after "Name" and "name1" becomes
        // "Name2".
        for (int suffix = 1; m_headerTexts.contains(text, Qt::CaseInsensitive); ++suffix)
            text = own + QString::number(suffix);
        m_headerTexts.append(text);
    }
}

int TableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(sourceRowCount() - m_headerRows, 0);
}

int TableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : sourceColumnCount();
}

QVariant TableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return QVariant();
    // Moves past the header rows, as rowCount() does.
    return cellText(index.row() + m_headerRows, index.column());
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole || section < 0)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    if (m_headerRows == 0)
        return SpreadsheetColumn::name(section);
    return m_headerTexts.value(section);
}
