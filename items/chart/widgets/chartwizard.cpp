/*
 * Chart wizard that owns every widget its pages lay out and turns a data file into a chart record.
 * Opening a file makes a CSV or workbook model that the wizard owns. setDataModel shows that model
 * in the table view, where detectDataRange selects the first filled block and guessLabels sets the
 * label boxes from it. The pages read and change that selection. chartState then reads the titles,
 * the flag boxes and the selected cells back into a ChartState, and createChart runs the wizard
 * modally and builds the chart item from that answer.
 */
#include "chartwizard.h"

#include "optionspage.h"
#include "rangepage.h"
#include "titlepage.h"

#include "data/csv/csvtablemodel.h"
#include "data/tables/spreadsheetcolumn.h"
#include "data/tables/tablefile.h"
#include "data/tables/xltablemodel.h"
#include "items/chart/chartitem.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVariant>

ChartWizard::ChartWizard(QWidget *parent)
    : QWizard(parent)
    , m_titleEdit(new QLineEdit(this))
    , m_xAxisTitleEdit(new QLineEdit(this))
    , m_yAxisTitleEdit(new QLineEdit(this))
    , m_xAxisTitleLabel(new QLabel(tr("X-Axis Title"), this))
    , m_yAxisTitleLabel(new QLabel(tr("Y-Axis Title"), this))
    , m_pathEdit(new QLineEdit(this))
    , m_browseButton(new QPushButton(tr("Browse"), this))
    , m_sheetCombo(new QComboBox(this))
    , m_rangeEdit(new QLineEdit(this))
    , m_selectRangeButton(new QPushButton(tr("Select Range"), this))
    , m_flagBoxes{new QCheckBox(tr("Automatic texture/point marker selection"), this),
                  new QCheckBox(tr("Show Vertical Grid Zero"), this),
                  new QCheckBox(tr("Show Horizontal Gridlines"), this),
                  new QCheckBox(tr("Show Vertical Gridlines"), this),
                  new QCheckBox(tr("Show Legend"), this)}
    , m_tableView(new QTableView(this))
    , m_columnsButton(new QRadioButton(tr("Columns"), this))
    , m_rowsButton(new QRadioButton(tr("Rows"), this))
    , m_labelsInFirstColumn(new QCheckBox(tr("Labels in first column"), this))
    , m_labelsInFirstRow(new QCheckBox(tr("Labels in first row"), this))
    , m_fullScreenButton(new QPushButton(tr("Full Screen"), this))
{
    setWindowTitle(tr("Chart Wizard"));
    setWizardStyle(QWizard::ModernStyle);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The range is filled only by detection or by the range page, never typed.
    m_rangeEdit->setReadOnly(true);
    m_tableView->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_columnsButton->setChecked(true);
    // The sheet choice stays off until a workbook with more than one sheet opens.
    m_sheetCombo->setEnabled(false);

    // The pages take their widgets from the wizard's getters, so all of them are made in the
    // initializer list before any page is built.
    setPage(TitlePageId, new TitlePage(this));
    setPage(OptionsPageId, new OptionsPage(this));
    setPage(RangePageId, new RangePage(this));

    connect(m_browseButton, &QPushButton::clicked, this, &ChartWizard::browse_clicked);
    connect(m_selectRangeButton, &QPushButton::clicked, this, &ChartWizard::selectRange_clicked);
    connect(m_fullScreenButton, &QPushButton::clicked, this, &ChartWizard::fullScreen_clicked);
    connect(m_sheetCombo, &QComboBox::textActivated, this, &ChartWizard::sheet_activated);
}

ChartWizard::~ChartWizard()
{
    // The owned models are destroyed with the members, before the base class deletes the child
    // view, so the view lets go of its model first.
    m_tableView->setModel(nullptr);
}

void ChartWizard::loadChartState(const ChartState &state)
{
    m_state = state;
    m_titleEdit->setText(state.title);
    m_xAxisTitleEdit->setText(state.xAxisTitle);
    m_yAxisTitleEdit->setText(state.yAxisTitle);
    // Bit n checks box n: flags 0x14 checks boxes 2 and 4, the horizontal gridlines and the
    // legend.
    for (int index = 0; index < flagBoxCount; ++index)
        m_flagBoxes[index]->setChecked(state.flags & (1u << index));
}

void ChartWizard::showEvent(QShowEvent *event)
{
    // Each showing starts with no data: no model, an empty and disabled range, and no Finish on
    // the options page.
    setDataModel(nullptr);
    QWizard::showEvent(event);
}

void ChartWizard::browse_clicked()
{
    const QString path = Dialogs::openFileName(this, tr("Spread Sheet"), QString(),
                                               tr("Spread Sheet (*.csv *.xls *.xlsx)"));
    // An empty path leaves the current data in place.
    if (!path.isEmpty())
        openDataFile(path);
}

void ChartWizard::selectRange_clicked()
{
    // next() asks OptionsPage::nextId, which sees this flag and goes to the range page even when a
    // selection exists; the flag is cleared as soon as next() returns.
    m_selectingRange = true;
    next();
    m_selectingRange = false;
}

void ChartWizard::fullScreen_clicked()
{
    // Leaving full screen sets the state to active alone, which also drops any maximized or
    // minimized state.
    if (windowState() & Qt::WindowFullScreen)
        setWindowState(Qt::WindowActive);
    else
        setWindowState(Qt::WindowFullScreen);
}

void ChartWizard::sheet_activated(const QString &name)
{
    // Only a workbook has sheets; with a CSV model this does nothing.
    if (!m_workbookModel)
        return;
    m_workbookModel->selectSheet(name);
    // Setting the model again reruns range detection and label guessing for the new sheet.
    setDataModel(m_workbookModel.get());
}

void ChartWizard::openDataFile(const QString &path)
{
    if (path.isEmpty())
        return;
    // The view is detached before the models are reset, so it never holds a deleted model.
    setDataModel(nullptr);
    m_workbookModel.reset();
    m_csvModel.reset();
    const TableFile::Kind kind = TableFile::kindOf(path);
    if (kind == TableFile::Kind::Csv) {
        m_csvModel = std::make_unique<CsvTableModel>(0);
        // A read error can surface while the view paints; the box waits for the event loop.
        connect(
            m_csvModel.get(), &CsvTableModel::errorOccurred, this,
            [this](const QString &title, const QString &text) {
                Dialogs::warning(this, title, text);
            },
            Qt::QueuedConnection);
        // If the open fails, the model is kept but not shown, so m_model stays null and the path
        // field keeps its old text.
        if (m_csvModel->open(path))
            setDataModel(m_csvModel.get());
    } else {
        m_workbookModel = std::make_unique<XlTableModel>(kind == TableFile::Kind::Xlsx, 0);
        if (m_workbookModel->open(path)) {
            setDataModel(m_workbookModel.get());
            m_sheetCombo->clear();
            const QStringList sheets = m_workbookModel->sheetNames();
            m_sheetCombo->addItems(sheets);
            // A workbook with a single sheet leaves the combo disabled.
            m_sheetCombo->setEnabled(sheets.size() > 1);
        }
    }
    if (m_model)
        m_pathEdit->setText(path);
}

void ChartWizard::setDataModel(QAbstractItemModel *model)
{
    m_model = model;
    // setModel gives the view a new selection model and leaves the old one alive, so the old one
    // is deleted later unless the view still uses it.
    QItemSelectionModel *replaced = m_tableView->selectionModel();
    m_tableView->setModel(model);
    if (replaced && replaced != m_tableView->selectionModel())
        replaced->deleteLater();
    QString range;
    // Detection clears and reselects the view; without a block of text the range field is emptied.
    if (const std::optional<QRect> block = detectDataRange()) {
        guessLabels(*block);
        range = rangeText(*block);
    }
    m_rangeEdit->setText(range);
    // The range widgets and finishing from the options page all need a model.
    m_rangeEdit->setEnabled(model);
    m_selectRangeButton->setEnabled(model);
    page(OptionsPageId)->setFinalPage(model);
}

QString ChartWizard::cellText(int row, int column) const
{
    // Needs m_model set; every caller checks it, directly or through detectDataRange.
    return m_model->data(m_model->index(row, column), Qt::DisplayRole).toString();
}

std::optional<QRect> ChartWizard::detectDataRange()
{
    // The old selection is cleared first, so a table without text ends with nothing selected.
    if (QItemSelectionModel *selection = m_tableView->selectionModel())
        selection->clearSelection();
    if (!m_model || m_model->rowCount() == 0)
        return std::nullopt;
    const int rows = m_model->rowCount();
    const int columns = m_model->columnCount();
    int top = -1;
    int left = -1;
    // Row by row: top is the first row with any text, and left is the first filled column in that
    // row.
    for (int row = 0; row < rows && top < 0; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (!cellText(row, column).isEmpty()) {
                top = row;
                left = column;
                break;
            }
        }
    }
    if (top < 0)
        return std::nullopt;
    int bottom = rows - 1;
    // Extends down to the row before the first row with no text, and each row on the way can move
    // left to its own first filled column. Example: B2 and C2 filled, then A3 and B3, then an
    // empty row 4: top 1, left 1 then 0, bottom 2.
    for (int row = top + 1; row < rows; ++row) {
        int first = -1;
        for (int column = 0; column < columns && first < 0; ++column) {
            if (!cellText(row, column).isEmpty())
                first = column;
        }
        if (first < 0) {
            bottom = row - 1;
            break;
        }
        left = std::min(left, first);
    }
    int right = columns - 1;
    // Extends right up to the first column that is empty in every row from top to bottom. In the
    // example, columns B and C have text and D does not, so right is 2 and the block is A2:C3.
    for (int column = left + 1; column < columns; ++column) {
        bool filled = false;
        for (int row = top; row <= bottom && !filled; ++row)
            filled = !cellText(row, column).isEmpty();
        if (!filled) {
            right = column - 1;
            break;
        }
    }
    // Selecting replaces whatever is selected in the view.
    const QItemSelection block(m_model->index(top, left), m_model->index(bottom, right));
    m_tableView->selectionModel()->select(block, QItemSelectionModel::ClearAndSelect);
    // x is the column and y the row.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void ChartWizard::guessLabels(const QRect &block)
{
    const int top = block.top();
    const int bottom = block.bottom();
    const int left = block.left();
    const int right = block.right();
    const auto isNumber = [](const QString &text) {
        bool ok = false;
        text.toDouble(&ok);
        return ok;
    };
    bool firstColumn = false;
    bool firstRow = false;
    // With a filled corner, the first column holds labels when a cell under the corner is not a
    // number; a one-row block tests the corner itself. This is tested only when there are at least
    // two columns.
    if (!cellText(top, left).isEmpty()) {
        if (left < right) {
            for (int row = top == bottom ? top : top + 1; row <= bottom && !firstColumn; ++row)
                firstColumn = !isNumber(cellText(row, left));
        }
        if (top < bottom) {
            // The first row is tested past the label column, if there is one. "Year" over 2020 and
            // 2021 gives no label column, but a label row because "Year" is no number.
            for (int column = firstColumn ? left + 1 : left; column <= right && !firstRow; ++column)
                firstRow = !isNumber(cellText(top, column));
        }
    } else {
        // The corner can be empty when a lower row moved left, as with "Q1" and "Q2" over "North",
        // 5 and 6. That is taken as a header corner, with labels in both wherever there are at
        // least two columns or two rows.
        firstColumn = left < right;
        firstRow = top < bottom;
    }
    // Each detection resets the orientation to series in columns.
    m_columnsButton->setChecked(true);
    m_labelsInFirstColumn->setChecked(firstColumn);
    m_labelsInFirstRow->setChecked(firstRow);
}

QString ChartWizard::rangeText(const QRect &block) const
{
    // Rows are shifted to count from 1; column indexes go to SpreadsheetColumn::name as they are.
    return QStringLiteral("%1%2:%3%4")
        .arg(SpreadsheetColumn::name(block.left()))
        .arg(block.top() + 1)
        .arg(SpreadsheetColumn::name(block.right()))
        .arg(block.bottom() + 1);
}

std::optional<QRect> ChartWizard::selectedTextBounds() const
{
    const QItemSelectionModel *selection = m_tableView->selectionModel();
    if (!m_model || !selection)
        return std::nullopt;
    QRect bounds;
    // Selected cells without text are ignored: selecting A1:D5 with text only in B2 and C4 gives
    // B2:C4, and a selection of only empty cells gives none.
    for (const QModelIndex &index : selection->selectedIndexes()) {
        if (cellText(index.row(), index.column()).isEmpty())
            continue;
        const QRect cell(index.column(), index.row(), 1, 1);
        bounds = bounds.isNull() ? cell : bounds.united(cell);
    }
    if (bounds.isNull())
        return std::nullopt;
    return bounds;
}

QString ChartWizard::selectionRangeText() const
{
    const std::optional<QRect> bounds = selectedTextBounds();
    return bounds ? rangeText(*bounds) : QString();
}

bool ChartWizard::hasSelection() const
{
    const QItemSelectionModel *selection = m_tableView->selectionModel();
    // Counts any selected cell, even an empty one, unlike selectedTextBounds.
    return m_model && selection && selection->hasSelection();
}

ChartState ChartWizard::chartState() const
{
    // Starts from the loaded record, so the fields the wizard does not edit carry over.
    ChartState state = m_state;
    state.title = m_titleEdit->text().trimmed();
    state.xAxisTitle = m_xAxisTitleEdit->text().trimmed();
    state.yAxisTitle = m_yAxisTitleEdit->text().trimmed();
    // Flags are rebuilt from the five boxes and the Rows button, so any other loaded flag bit is
    // dropped.
    state.flags = 0;
    for (int index = 0; index < flagBoxCount; ++index) {
        if (m_flagBoxes[index]->isChecked())
            state.flags |= 1u << index;
    }
    const bool rows = m_rowsButton->isChecked();
    if (rows)
        state.flags |= ChartState::SeriesInRows;
    // The data lists are rebuilt; with no model or an empty table the record carries no data.
    state.values.clear();
    state.seriesNames.clear();
    state.categoryLabels.clear();
    if (!m_model || m_model->rowCount() == 0 || m_model->columnCount() == 0)
        return state;

    const int lastRow = m_model->rowCount() - 1;
    const int lastColumn = m_model->columnCount() - 1;
    // Without a selection that shows text, the whole table is used.
    QRect bounds(QPoint(0, 0), QPoint(lastColumn, lastRow));
    if (const std::optional<QRect> selected = selectedTextBounds())
        bounds = *selected;
    // Clamping keeps the box inside the table with top no lower than bottom and left no further
    // right than right.
    const int bottom = std::clamp(bounds.bottom(), 0, lastRow);
    const int right = std::clamp(bounds.right(), 0, lastColumn);
    int top = std::clamp(bounds.top(), 0, bottom);
    int left = std::clamp(bounds.left(), 0, right);

    const bool firstColumn = m_labelsInFirstColumn->isChecked();
    const bool firstRow = m_labelsInFirstRow->isChecked();
    // With series in rows, the names run down the first column and the category labels across the
    // first row; with series in columns it is the other way round.
    const bool withNames = rows ? firstColumn : firstRow;
    const bool withLabels = rows ? firstRow : firstColumn;
    // A cell that does not convert gives 0.
    const auto value = [this](int row, int column) {
        // Read without the locale: a point separates decimals and group separators fail.
        return QVariant(cellText(row, column)).toDouble();
    };
    // With both kinds of label on A1:C3, the names are A2 and A3, the labels B1 and C1, and there
    // are two series, rows 2 and 3 over columns B and C.
    if (rows) {
        if (withNames) {
            // The corner cell belongs to neither list, so the names skip it when there is a label
            // row.
            for (int row = withLabels ? top + 1 : top; row <= bottom; ++row)
                state.seriesNames.append(cellText(row, left));
            ++left;
        }
        if (withLabels) {
            for (int column = left; column <= right; ++column)
                state.categoryLabels.append(cellText(top, column));
            ++top;
        }
        for (int row = top; row <= bottom; ++row) {
            QList<double> series;
            for (int column = left; column <= right; ++column)
                series.append(value(row, column));
            state.values.append(series);
        }
    } else {
        if (withNames) {
            // With both kinds of label on A1:C4, the names are B1 and C1, the labels A2 to A4, and
            // there are series for columns B and C over rows 2 to 4.
            for (int column = withLabels ? left + 1 : left; column <= right; ++column)
                state.seriesNames.append(cellText(top, column));
            ++top;
        }
        if (withLabels) {
            for (int row = top; row <= bottom; ++row)
                state.categoryLabels.append(cellText(row, left));
            ++left;
        }
        for (int column = left; column <= right; ++column) {
            QList<double> series;
            for (int row = top; row <= bottom; ++row)
                series.append(value(row, column));
            state.values.append(series);
        }
    }
    return state;
}

ChartItem *createChart(int type, Layer *layer, const ChartState &defaults, QWidget *parent)
{
    // The unique_ptr owns the item until release, so a cancelled wizard deletes it.
    auto item = std::make_unique<ChartItem>(layer);
    ChartState record = defaults;
    // The type given here replaces the one in the defaults.
    record.type = type;
    ChartWizard wizard(parent);
    wizard.loadChartState(record);
    if (Dialogs::execDialog(&wizard) != QDialog::Accepted)
        return nullptr;
    record = wizard.chartState();
    // The title page only hides the axis edits for a pie, and they keep their loaded text, so the
    // titles are cleared here.
    if (record.type == ChartState::Pie) {
        record.xAxisTitle.clear();
        record.yAxisTitle.clear();
    }
    item->setChartState(record, ChartState::AllChartFields);
    return item.release();
}
