/*
 * Range page: shows the wizard's table view and orientation controls. On Finish it requires a
 * selection that holds text. Going back writes the selection's range into the options page's field
 * and leaves full screen.
 */
#include "rangepage.h"

#include "chartwizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

RangePage::RangePage(ChartWizard *wizard)
    : m_wizard(wizard)
{
    setTitle(tr("Select Range"));
    setSubTitle(tr("Select the data range by clicking and dragging to include all desired cells."));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(wizard->tableView());
    layout->addSpacing(6);
    layout->addWidget(new QLabel(tr("Data Series Orientation"), this));
    auto *grid = new QGridLayout;
    grid->addWidget(wizard->columnsButton(), 0, 0);
    grid->addWidget(wizard->rowsButton(), 0, 1);
    grid->addWidget(wizard->labelsInFirstColumnBox(), 1, 0);
    grid->addWidget(wizard->labelsInFirstRowBox(), 1, 1);
    layout->addLayout(grid);
    layout->addWidget(wizard->fullScreenButton());
}

void RangePage::initializePage()
{
    // Going back from here confirms the selection; the other pages keep their Back text.
    setButtonText(QWizard::BackButton, tr("Select"));
}

bool RangePage::validatePage()
{
    // The field is updated even on failure, so a selection without text leaves it empty while the
    // page stays.
    const QString range = m_wizard->selectionRangeText();
    m_wizard->rangeEdit()->setText(range);
    if (range.isEmpty()) {
        QApplication::beep();
        return false;
    }
    return true;
}

void RangePage::cleanupPage()
{
    // Going back keeps the selection and writes its range, empty without one.
    m_wizard->rangeEdit()->setText(m_wizard->selectionRangeText());
    // Only the full-screen bit is cleared; the other window states stay.
    if (m_wizard->windowState() & Qt::WindowFullScreen)
        m_wizard->setWindowState(m_wizard->windowState() & ~Qt::WindowFullScreen);
}
