#include "csvtablemodel.h"

#include "csvrowindex.h"

#include <QFileInfo>

#include <algorithm>
#include <climits>

namespace {

// A row longer than this is not a table row but damage, such as an unclosed quote.
constexpr qint64 maxRowSize = 64 * 1024 * 1024;
constexpr qint64 indexChunkSize = 1024 * 1024;

} // namespace

CsvTableModel::CsvTableModel(int headerRows, QObject *parent)
    : TableModel(headerRows, parent)
{}

void CsvTableModel::clear()
{
    m_file.close();
    m_rowPositions.clear();
    m_columnCount = 0;
    m_indexed = false;
    m_cachedRow = -1;
    m_cachedFields.clear();
    m_readFailed = false;
    m_encoding = CsvRowParser::Encoding::Latin1;
}

bool CsvTableModel::open(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    return TableModel::open(path);
}

bool CsvTableModel::load(const QString &path)
{
    clear();
    m_file.setFileName(path);
    bool ok = m_file.open(QIODevice::ReadOnly);
    if (!ok) {
        reportError(tr("CSV File Open"),
                    tr("Could not open file \"%1\" (%2).").arg(path).arg(int(m_file.error())));
    } else {
        ok = buildIndex();
    }
    if (ok) {
        // The first row must be readable, as it names the columns when there are header rows.
        rowFields(0);
        ok = !m_readFailed;
    }
    if (!ok) {
        m_rowPositions.clear();
        m_columnCount = 0;
    }
    m_indexed = ok;
    return ok;
}

bool CsvTableModel::buildIndex()
{
    CsvRowIndex index;
    QByteArray chunk(indexChunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 got = m_file.read(chunk.data(), chunk.size());
        if (got < 0) {
            reportReadError(int(m_file.error()));
            return false;
        }
        if (got == 0)
            break;
        index.append(chunk.constData(), got);
    }
    index.finish();
    m_rowPositions = index.positions();
    m_columnCount = int(std::min<qsizetype>(index.widestRow(), INT_MAX));
    m_encoding
        = index.isValidUtf8() ? CsvRowParser::Encoding::Utf8 : CsvRowParser::Encoding::Latin1;
    return true;
}

const QStringList *CsvTableModel::rowFields(qsizetype row) const
{
    if (row < 0 || row + 1 >= m_rowPositions.size() || m_readFailed)
        return nullptr;
    if (row == m_cachedRow)
        return &m_cachedFields;
    const qint64 start = m_rowPositions.at(row);
    const qint64 size = m_rowPositions.at(row + 1) - start;
    if (size > maxRowSize) {
        reportReadError(int(QFileDevice::ResourceError));
        return nullptr;
    }
    QByteArray bytes;
    if (m_file.seek(start))
        bytes = m_file.read(size);
    if (bytes.size() < size) {
        reportReadError(int(m_file.error()));
        return nullptr;
    }
    QByteArrayView view(bytes);
    if (row == 0 && m_encoding == CsvRowParser::Encoding::Utf8 && view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    m_cachedFields = CsvRowParser::fields(view, m_encoding);
    m_cachedRow = row;
    return &m_cachedFields;
}

// A file that changed or vanished under the model fails on every row; the user hears of it
// once, and the model then shows no rows.
void CsvTableModel::reportReadError(int errorNumber) const
{
    if (m_readFailed)
        return;
    m_readFailed = true;
    reportError(tr("CSV File Parse"),
                tr("Could not read file \"%1\" (%2).").arg(m_file.fileName()).arg(errorNumber));
    if (m_indexed) {
        auto *self = const_cast<CsvTableModel *>(this);
        QMetaObject::invokeMethod(
            self,
            [self] {
                self->beginResetModel();
                self->m_rowPositions.clear();
                self->m_cachedRow = -1;
                self->m_columnCount = 0;
                self->endResetModel();
            },
            Qt::QueuedConnection);
    }
}

// Problems show up while the view asks for cells, so reporting one is allowed from the const
// reading functions.
void CsvTableModel::reportError(const QString &title, const QString &text) const
{
    auto *self = const_cast<CsvTableModel *>(this);
    self->setErrorString(text);
    Q_EMIT self->errorOccurred(title, text);
}

int CsvTableModel::sourceRowCount() const
{
    return int(std::clamp<qsizetype>(m_rowPositions.size() - 1, 0, INT_MAX));
}

int CsvTableModel::sourceColumnCount() const
{
    return m_columnCount;
}

QString CsvTableModel::cellText(int row, int column) const
{
    const QStringList *fields = rowFields(row);
    // Rows shorter than the widest show empty cells.
    return fields ? fields->value(column) : QString();
}

QVariant CsvTableModel::data(const QModelIndex &index, int role) const
{
    if (index.isValid() && role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignCenter);
    return TableModel::data(index, role);
}

QVariant CsvTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The view's own alignment, centred, suits the headers of a CSV table.
    if (role == Qt::TextAlignmentRole)
        return QVariant();
    return TableModel::headerData(section, orientation, role);
}
