#pragma once

#include <QWizardPage>

class ChartWizard;

// The chart wizard's second page: the data file, its sheet and range, and the appearance
// options. It is the last page once a range is chosen.
class OptionsPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit OptionsPage(ChartWizard *wizard);

    void initializePage() override;
    int nextId() const override;
    bool validatePage() override;

private:
    ChartWizard *m_wizard;
};
