/*
 * Options page: lays out the data-source, range and appearance widgets the wizard owns, and
 * reloads the file named in the path field each time it is entered. nextId chooses between
 * finishing here and going to the range page. validatePage refuses to go on without data.
 */
#include "optionspage.h"

#include "chartwizard.h"
#include "chartwizardpicture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

OptionsPage::OptionsPage(ChartWizard *wizard)
    : m_wizard(wizard)
{
    setTitle(tr("Select Data & Customize Appearance"));
    setSubTitle(tr("Browse to select the data source of your chart and then define the range of "
                   "data to be plotted. Customize your chart as desired."));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Source and Range"), this));
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Data Source"), this), 0, 0);
    grid->addWidget(wizard->pathEdit(), 0, 1);
    grid->addWidget(wizard->browseButton(), 0, 2);
    grid->addWidget(new QLabel(tr("Select Sheet"), this), 1, 0);
    grid->addWidget(wizard->sheetCombo(), 1, 1);
    grid->addWidget(new QLabel(tr("Select Range"), this), 2, 0);
    grid->addWidget(wizard->rangeEdit(), 2, 1);
    grid->addWidget(wizard->selectRangeButton(), 2, 2);
    layout->addLayout(grid);
    layout->addStretch();
    auto *appearance = new QGroupBox(tr("Customize Appearance"), this);
    auto *boxes = new QVBoxLayout(appearance);
    for (int index = 0; index < ChartWizard::flagBoxCount; ++index)
        boxes->addWidget(wizard->flagBox(index));
    layout->addWidget(appearance);
}

void OptionsPage::initializePage()
{
    // The sample picture follows the loaded chart type.
    setPixmap(QWizard::WatermarkPixmap,
              ChartWizardPicture::options(m_wizard->loadedState().type, devicePixelRatioF()));
    // The sheet is read before reopening, because openDataFile refills the combo and leaves its
    // first sheet current.
    const QString sheet = m_wizard->sheetCombo()->currentText();
    // Disabled before reopening: setDataModel enables the range widgets again only if the file
    // opens, and the combo only for a workbook with several sheets.
    m_wizard->sheetCombo()->setEnabled(false);
    m_wizard->rangeEdit()->setEnabled(false);
    m_wizard->selectRangeButton()->setEnabled(false);
    // The zero line and the gridline boxes mean nothing for a pie.
    for (int index = 1; index <= 3; ++index)
        m_wizard->flagBox(index)->setVisible(!m_wizard->isPie());
    // Reopening drops any earlier selection in favour of the detected block.
    m_wizard->openDataFile(m_wizard->pathEdit()->text());
    // The sheet chosen before is restored if the reopened workbook still has one of that name.
    if (!sheet.isEmpty() && m_wizard->sheetCombo()->findText(sheet, Qt::MatchExactly) >= 0) {
        m_wizard->sheetCombo()->setCurrentText(sheet);
        m_wizard->sheet_activated(sheet);
    }
}

int OptionsPage::nextId() const
{
    // The Select Range button forces the range page.
    if (m_wizard->isSelectingRange())
        return ChartWizard::RangePageId;
    // -1 makes this the last page, so once something is selected the wizard can finish here.
    return m_wizard->hasSelection() ? -1 : ChartWizard::RangePageId;
}

bool OptionsPage::validatePage()
{
    // Without data the page cannot be left forwards.
    if (!m_wizard->dataModel()) {
        QApplication::beep();
        return false;
    }
    return true;
}
