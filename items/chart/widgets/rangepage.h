#pragma once

#include <QWizardPage>

class ChartWizard;

// The chart wizard's third page: the table of the data file, where the user selects the cells
// to plot, and how the series run. Going back confirms the selection.
class RangePage : public QWizardPage
{
    Q_OBJECT

public:
    explicit RangePage(ChartWizard *wizard);

    void initializePage() override;
    int nextId() const override { return -1; }
    bool validatePage() override;
    void cleanupPage() override;

private:
    ChartWizard *m_wizard;
};
