/*
 * Checks how ChartWizard reads CSV and workbook data and what it hands back as a ChartState. Each
 * test opens a fixture file or loads a ChartState, then reads back the wizard's widgets and the
 * result of chartState(). The range edit, the two label boxes, the row or column buttons and the
 * table selection all shape what chartState() returns. Data-driven tests take their rows from the
 * matching _data slot through QTest columns. The failure cases use a DialogScript to record the
 * message boxes the wizard asks for.
 */
#include "items/chart/widgets/chartwizard.h"
#include "platform/dialogscript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Values = QList<QList<double>>;

// Joins the chart fixture folder, a string literal macro set at build time, with a file name; it
// does not check that the file exists.
QString chartFixture(const QString &name)
{
    return QStringLiteral(TESSALY_CHART_FIXTURES "/") + name;
}

// Same as chartFixture, for the workbook fixture folder.
QString workbookFixture(const QString &name)
{
    return QStringLiteral(TESSALY_WORKBOOK_FIXTURES "/") + name;
}

} // namespace

class tst_ChartWizard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void detectsRangeAndLabels_data();
    void detectsRangeAndLabels();
    void rowsWithUnconvertibleCells();
    void selectionNarrowsTheData();
    void workbookSheets();
    void pieHidesAxisTitles();
    void pagesShowTheirChart();
    void unreadableFileLeavesNoModel_data();
    void unreadableFileLeavesNoModel();
};

// Each row names a fixture and the range, label choices and plotted data the wizard must detect.
// Values holds one inner list per series: with series in columns, {{1, 3, 5}, {2, 4, 6}} means
// column A reads 1, 3, 5 and column B reads 2, 4, 6.
void tst_ChartWizard::detectsRangeAndLabels_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("range");
    QTest::addColumn<bool>("labelsInFirstColumn");
    QTest::addColumn<bool>("labelsInFirstRow");
    QTest::addColumn<Values>("values");
    QTest::addColumn<QStringList>("seriesNames");
    QTest::addColumn<QStringList>("categoryLabels");

    QTest::newRow("numbers only") << "numbers.csv"
                                  << "A1:B3" << false << false << Values{{1, 3, 5}, {2, 4, 6}}
                                  << QStringList() << QStringList();
    // Both label boxes checked on A1:C3 leave a 2 by 2 block of numbers: row 1 gives the series
    // names, column A gives the category labels, and columns B and C give the series {1, 3} and
    // {2, 4}.
    QTest::newRow("empty corner") << "emptycorner.csv"
                                  << "A1:C3" << true << true << Values{{1, 3}, {2, 4}}
                                  << QStringList{"North", "South"} << QStringList{"Tea", "Coffee"};
    // Recognising the file kind must not depend on case, so the upper-case name must read exactly
    // like numbers.csv.
    QTest::newRow("upper case suffix") << "NUMBERS.CSV"
                                       << "A1:B3" << false << false << Values{{1, 3, 5}, {2, 4, 6}}
                                       << QStringList() << QStringList();
}

void tst_ChartWizard::detectsRangeAndLabels()
{
    QFETCH(QString, file);
    QFETCH(QString, range);
    QFETCH(bool, labelsInFirstColumn);
    QFETCH(bool, labelsInFirstRow);
    QFETCH(Values, values);
    QFETCH(QStringList, seriesNames);
    QFETCH(QStringList, categoryLabels);

    // The range must appear both in the range edit and in selectionRangeText(), so opening a file
    // is expected to leave the detected range selected in the table.
    ChartWizard wizard;
    wizard.openDataFile(chartFixture(file));
    QVERIFY(wizard.dataModel());
    QCOMPARE(wizard.rangeEdit()->text(), range);
    QCOMPARE(wizard.selectionRangeText(), range);
    QCOMPARE(wizard.labelsInFirstColumnBox()->isChecked(), labelsInFirstColumn);
    QCOMPARE(wizard.labelsInFirstRowBox()->isChecked(), labelsInFirstRow);
    // Series run down columns by default: the columns button is checked and the SeriesInRows bit
    // stays clear.
    QVERIFY(wizard.columnsButton()->isChecked());
    const ChartState state = wizard.chartState();
    QCOMPARE(state.values, values);
    QCOMPARE(state.seriesNames, seriesNames);
    QCOMPARE(state.categoryLabels, categoryLabels);
    QCOMPARE(state.flags & ChartState::SeriesInRows, 0u);
}

void tst_ChartWizard::rowsWithUnconvertibleCells()
{
    ChartWizard wizard;
    ChartState loaded;
    loaded.type = ChartState::Line;
    loaded.title = QStringLiteral("  Sales ");
    loaded.flags = ChartState::ShowLegend | ChartState::TexturesAndMarkers;
    // loadChartState runs before openDataFile, so opening data must keep the loaded type, title
    // and flags.
    wizard.loadChartState(loaded);
    wizard.openDataFile(chartFixture(QStringLiteral("rows.csv")));
    QCOMPARE(wizard.rangeEdit()->text(), QStringLiteral("A1:D3"));
    QVERIFY(wizard.labelsInFirstColumnBox()->isChecked());
    QVERIFY(wizard.labelsInFirstRowBox()->isChecked());
    // Switching to rows adds SeriesInRows to the loaded flags; series names now come from column A
    // and categories from row 1, giving two series of three values each.
    wizard.rowsButton()->setChecked(true);

    const ChartState state = wizard.chartState();
    QCOMPARE(state.type, qint32(ChartState::Line));
    // Spaces around the loaded title are trimmed.
    QCOMPARE(state.title, QStringLiteral("Sales"));
    QCOMPARE(state.flags, quint32(ChartState::ShowLegend | ChartState::TexturesAndMarkers
                                  | ChartState::SeriesInRows));
    QCOMPARE(state.seriesNames, (QStringList{"Tea", "Coffee"}));
    QCOMPARE(state.categoryLabels, (QStringList{"Q1", "Q2", "Q3"}));
    // "1,234.50" and "x" are no numbers and count as 0.
    QCOMPARE(state.values, (Values{{1.5, 0, 0}, {3, 4, 5}}));
}

void tst_ChartWizard::selectionNarrowsTheData()
{
    ChartWizard wizard;
    wizard.openDataFile(chartFixture(QStringLiteral("numbers.csv")));
    // Row 1 is kept as data, so the selected cells are plain numbers.
    wizard.labelsInFirstRowBox()->setChecked(false);
    QAbstractItemModel *model = wizard.dataModel();
    QItemSelectionModel *selection = wizard.tableView()->selectionModel();
    // model->index(1, 1) is cell B2 and index(2, 1) is B3, so the text reads B2:B3 and the single
    // selected column plots as one series, {4, 6}.
    selection->select(QItemSelection(model->index(1, 1), model->index(2, 1)),
                      QItemSelectionModel::ClearAndSelect);
    QCOMPARE(wizard.selectionRangeText(), QStringLiteral("B2:B3"));
    QCOMPARE(wizard.chartState().values, (Values{{4, 6}}));

    // Without a selection the whole table is plotted.
    selection->clearSelection();
    QCOMPARE(wizard.selectionRangeText(), QString());
    QCOMPARE(wizard.chartState().values, (Values{{1, 3, 5}, {2, 4, 6}}));
}

void tst_ChartWizard::workbookSheets()
{
    ChartWizard wizard;
    // The workbook has two sheets, so the combo lists both and is enabled.
    wizard.openDataFile(workbookFixture(QStringLiteral("sample.xlsx")));
    QVERIFY(wizard.dataModel());
    QCOMPARE(wizard.sheetCombo()->count(), 2);
    QVERIFY(wizard.sheetCombo()->isEnabled());
    // Calling sheet_activated with a sheet name switches to that sheet and runs range and label
    // detection again, which gives A1:D15 with labels in both row 1 and column A.
    wizard.sheet_activated(QStringLiteral("Figures"));
    QCOMPARE(wizard.rangeEdit()->text(), QStringLiteral("A1:D15"));
    QVERIFY(wizard.labelsInFirstColumnBox()->isChecked());
    QVERIFY(wizard.labelsInFirstRowBox()->isChecked());

    const ChartState state = wizard.chartState();
    QCOMPARE(state.seriesNames.value(0), QStringLiteral("Value"));
    QCOMPARE(state.categoryLabels.value(0), QStringLiteral("Two decimals"));
    // With column A as labels, columns B to D of A1:D15 give three series; only the first four
    // values of the first series are checked.
    QCOMPARE(state.values.size(), 3);
    // Only plain numbers chart as numbers; "1,234,567", "25%" and "-$42.50" count as 0.
    QCOMPARE(state.values.first().mid(0, 4), (QList<double>{1234.5, 0, 0, 0}));
}

void tst_ChartWizard::pieHidesAxisTitles()
{
    ChartWizard wizard;
    ChartState pie;
    pie.type = ChartState::Pie;
    pie.xAxisTitle = QStringLiteral("Ignored");
    wizard.loadChartState(pie);
    // The wizard is never shown or stepped through, so initializePage is called by hand; that is
    // where the page is expected to adapt to the loaded chart type.
    wizard.page(ChartWizard::TitlePageId)->initializePage();
    QCOMPARE(wizard.page(ChartWizard::TitlePageId)->title(), QStringLiteral("Enter Chart Title"));
    // For a pie chart the axis title widgets are hidden, even though the state carries an x axis
    // title.
    QVERIFY(wizard.xAxisTitleEdit()->isHidden());
    QVERIFY(wizard.yAxisTitleLabel()->isHidden());
    wizard.page(ChartWizard::OptionsPageId)->initializePage();
    // On the options page a pie chart hides flag box 2 but keeps flag box 4.
    QVERIFY(wizard.flagBox(2)->isHidden());
    QVERIFY(!wizard.flagBox(4)->isHidden());
}

void tst_ChartWizard::pagesShowTheirChart()
{
    // The share of the picture that is not white: ink the sample chart drew.
    const auto inked = [](const QPixmap &pixmap) {
        // Share of non-white pixels: a 100 by 100 image with 500 such pixels gives 0.05.
        const QImage image = pixmap.toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) != qRgb(255, 255, 255);
        }
        return double(count) / (image.width() * image.height());
    };
    QMap<qint32, QList<QImage>> pictures;
    // Each chart type gets a fresh wizard, so nothing carries over from the bar run into the pie
    // run.
    for (const qint32 type : {qint32(ChartState::Bar), qint32(ChartState::Pie)}) {
        ChartWizard wizard;
        ChartState state;
        state.type = type;
        wizard.loadChartState(state);
        for (const int id : {int(ChartWizard::TitlePageId), int(ChartWizard::OptionsPageId)}) {
            wizard.page(id)->initializePage();
            const QPixmap picture = wizard.page(id)->pixmap(QWizard::WatermarkPixmap);
            QVERIFY(!picture.isNull());
            const double share = inked(picture);
            // A share between 2% and 90% rules out a blank picture and one that is nearly all ink;
            // the share is printed on failure.
            QVERIFY2(share > 0.02 && share < 0.9, qPrintable(QString::number(share)));
            // Title page images are appended first and options page images second, so index 0 is
            // the title page and index 1 the options page.
            pictures[type].append(picture.toImage());
        }
    }
    // Each page shows the kind of chart being made, and the two pages differ.
    QVERIFY(pictures[ChartState::Bar].at(0) != pictures[ChartState::Pie].at(0));
    QVERIFY(pictures[ChartState::Bar].at(1) != pictures[ChartState::Pie].at(1));
    QVERIFY(pictures[ChartState::Bar].at(0) != pictures[ChartState::Bar].at(1));
}

void tst_ChartWizard::unreadableFileLeavesNoModel_data()
{
    // Only the folder row expects a message, titled CSV File Open; a missing workbook or CSV must
    // fail with no message at all.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("messageTitle");

    QTest::newRow("missing workbook") << QStringLiteral("missing.xlsx") << false << QString();
    QTest::newRow("missing csv") << QStringLiteral("missing.csv") << false << QString();
    // A folder exists but cannot be read as a file.
    QTest::newRow("csv that cannot be opened")
        << QStringLiteral("folder.csv") << true << QStringLiteral("CSV File Open");
}

void tst_ChartWizard::unreadableFileLeavesNoModel()
{
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(QString, messageTitle);
    // QTemporaryDir gives a fresh empty folder, so the named path exists only when the test itself
    // creates the folder.
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (folder)
        QVERIFY(QDir(dir.path()).mkdir(name));
    DialogScript script;
    ChartWizard wizard;
    wizard.openDataFile(path);
    // qWait(0) runs pending events, so a message the wizard queues instead of showing at once is
    // recorded before the requests are counted.
    QTest::qWait(0);
    QCOMPARE(script.requests().size(), messageTitle.isEmpty() ? 0 : 1);
    if (!messageTitle.isEmpty())
        QCOMPARE(script.requests().first().title, messageTitle);
    // A failed open leaves no model, disables the range button, makes the options page refuse to
    // finish and yields no values.
    QVERIFY(!wizard.dataModel());
    QVERIFY(!wizard.selectRangeButton()->isEnabled());
    QVERIFY(!wizard.page(ChartWizard::OptionsPageId)->validatePage());
    QVERIFY(wizard.chartState().values.isEmpty());
}

QTEST_MAIN(tst_ChartWizard)
#include "tst_chartwizard.moc"
