#pragma once

#include <QWizardPage>

class ChartWizard;

// The chart wizard's first page: the chart title and, except for pies, the axis titles.
class TitlePage : public QWizardPage
{
    Q_OBJECT

public:
    explicit TitlePage(ChartWizard *wizard);

    void initializePage() override;

private:
    ChartWizard *m_wizard;
};
