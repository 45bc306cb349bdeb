#pragma once

#include "print/printprogress.h"

#include <QProgressDialog>

// An application-modal progress dialog that counts bands with a Cancel button. While it is shown
// no other window takes input, so a running print cannot be re-entered or its poster closed.
class PrintProgressDialog : public PrintProgress
{
public:
    PrintProgressDialog(QWidget *parent, const QString &label);

    void start(int totalBands) override;
    bool advance() override;
    void finish() override;

private:
    QProgressDialog m_dialog;
    int m_done = 0;
};
