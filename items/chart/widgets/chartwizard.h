#pragma once

#include "items/chart/chartstate.h"

#include <QRect>
#include <QWizard>

#include <memory>
#include <optional>

class CsvTableModel;
class Layer;
class QAbstractItemModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class XlTableModel;
class ChartItem;

// Leads the user through making a chart: the titles, the data file (a CSV file or a workbook
// sheet) with the range of cells to plot and how its series run, and the appearance options.
class ChartWizard : public QWizard
{
    Q_OBJECT

public:
    enum PageId { TitlePageId = 0, OptionsPageId = 1, RangePageId = 2 };

    explicit ChartWizard(QWidget *parent = nullptr);
    ~ChartWizard() override;

    void loadChartState(const ChartState &state);
    // The record the wizard's choices make, on the loaded record's stroke, fill, type and font.
    ChartState chartState() const;
    ChartState loadedState() const { return m_state; }
    bool isPie() const { return m_state.type == ChartState::Pie; }

    void openDataFile(const QString &path);
    void setDataModel(QAbstractItemModel *model);
    QAbstractItemModel *dataModel() const { return m_model; }
    // Finds the block of data in the table, selects it in the view and answers it as rows
    // top to bottom and columns left to right.
    std::optional<QRect> detectDataRange();
    // "A1:C10" for the bounding box of the selected cells that show text; empty without any.
    QString selectionRangeText() const;
    bool isSelectingRange() const { return m_selectingRange; }
    bool hasSelection() const;

    // The widgets, for the pages and for tests that drive the wizard.
    QLineEdit *titleEdit() const { return m_titleEdit; }
    QLineEdit *xAxisTitleEdit() const { return m_xAxisTitleEdit; }
    QLineEdit *yAxisTitleEdit() const { return m_yAxisTitleEdit; }
    QLabel *xAxisTitleLabel() const { return m_xAxisTitleLabel; }
    QLabel *yAxisTitleLabel() const { return m_yAxisTitleLabel; }
    QLineEdit *pathEdit() const { return m_pathEdit; }
    QPushButton *browseButton() const { return m_browseButton; }
    QComboBox *sheetCombo() const { return m_sheetCombo; }
    QLineEdit *rangeEdit() const { return m_rangeEdit; }
    QPushButton *selectRangeButton() const { return m_selectRangeButton; }
    QCheckBox *flagBox(int index) const { return m_flagBoxes[index]; }
    QTableView *tableView() const { return m_tableView; }
    QRadioButton *columnsButton() const { return m_columnsButton; }
    QRadioButton *rowsButton() const { return m_rowsButton; }
    QCheckBox *labelsInFirstColumnBox() const { return m_labelsInFirstColumn; }
    QCheckBox *labelsInFirstRowBox() const { return m_labelsInFirstRow; }
    QPushButton *fullScreenButton() const { return m_fullScreenButton; }

    // The number of flag boxes: textures and markers, zero, horizontal and vertical gridlines,
    // legend, for flags 0x01 to 0x10.
    static constexpr int flagBoxCount = 5;

public Q_SLOTS:
    void browse_clicked();
    void selectRange_clicked();
    void fullScreen_clicked();
    void sheet_activated(const QString &name);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString cellText(int row, int column) const;
    QString rangeText(const QRect &block) const;
    std::optional<QRect> selectedTextBounds() const;
    void guessLabels(const QRect &block);

    ChartState m_state;
    QLineEdit *m_titleEdit;
    QLineEdit *m_xAxisTitleEdit;
    QLineEdit *m_yAxisTitleEdit;
    QLabel *m_xAxisTitleLabel;
    QLabel *m_yAxisTitleLabel;
    QLineEdit *m_pathEdit;
    QPushButton *m_browseButton;
    QComboBox *m_sheetCombo;
    QLineEdit *m_rangeEdit;
    QPushButton *m_selectRangeButton;
    QCheckBox *m_flagBoxes[flagBoxCount];
    QTableView *m_tableView;
    QRadioButton *m_columnsButton;
    QRadioButton *m_rowsButton;
    QCheckBox *m_labelsInFirstColumn;
    QCheckBox *m_labelsInFirstRow;
    QPushButton *m_fullScreenButton;
    QAbstractItemModel *m_model = nullptr;
    std::unique_ptr<XlTableModel> m_workbookModel;
    std::unique_ptr<CsvTableModel> m_csvModel;
    bool m_selectingRange = false;
};

// Runs the chart wizard for a chart of `type` (0 bar, 1 column, 2 line, 3 pie) starting from
// the given defaults, and makes the chart in `layer` from the answers; null when cancelled.
ChartItem *createChart(int type, Layer *layer, const ChartState &defaults,
                       QWidget *parent = nullptr);
