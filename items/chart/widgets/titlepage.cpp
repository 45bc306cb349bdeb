/*
 * Title page: places the wizard's title edits. Each time it is initialized it refills them from
 * the loaded record, draws the sample picture and, for a pie, hides the axis rows.
 */
#include "titlepage.h"

#include "chartwizard.h"
#include "chartwizardpicture.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

TitlePage::TitlePage(ChartWizard *wizard)
    : m_wizard(wizard)
{
    setSubTitle(tr("Type the desired titles of your chart into the text boxes below."));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Chart Title"), this), 0, 0);
    grid->addWidget(wizard->titleEdit(), 0, 1);
    grid->addWidget(wizard->xAxisTitleLabel(), 1, 0);
    grid->addWidget(wizard->xAxisTitleEdit(), 1, 1);
    grid->addWidget(wizard->yAxisTitleLabel(), 2, 0);
    grid->addWidget(wizard->yAxisTitleEdit(), 2, 1);
}

void TitlePage::initializePage()
{
    // The sample picture follows the loaded chart type.
    setPixmap(QWizard::WatermarkPixmap,
              ChartWizardPicture::titles(m_wizard->loadedState().type, devicePixelRatioF()));
    const bool pie = m_wizard->isPie();
    setTitle(pie ? tr("Enter Chart Title") : tr("Enter Chart Titles"));
    const ChartState state = m_wizard->loadedState();
    // The edits are reset to the loaded titles whenever the page is initialized, replacing
    // anything typed before.
    m_wizard->titleEdit()->setText(state.title);
    m_wizard->xAxisTitleEdit()->setText(state.xAxisTitle);
    m_wizard->yAxisTitleEdit()->setText(state.yAxisTitle);
    // The four axis widgets are hidden or shown together; the casts let one initializer list hold
    // labels and edits.
    for (QWidget *axisRow : {static_cast<QWidget *>(m_wizard->xAxisTitleLabel()),
                             static_cast<QWidget *>(m_wizard->xAxisTitleEdit()),
                             static_cast<QWidget *>(m_wizard->yAxisTitleLabel()),
                             static_cast<QWidget *>(m_wizard->yAxisTitleEdit())})
        axisRow->setVisible(!pie);
}
