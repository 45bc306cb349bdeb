/*
 * Wraps a QProgressDialog as the print progress reporter. start() resets the count and shows the
 * dialog at once, each advance() moves one band and pumps events so a click on Cancel is seen, and
 * finish() hides it.
 */
#include "printprogressdialog.h"

#include <QCoreApplication>

PrintProgressDialog::PrintProgressDialog(QWidget *parent, const QString &label)
    : m_dialog(label, QCoreApplication::translate("PrintProgressDialog", "Cancel"), 0, 1, parent)
{
    m_dialog.setObjectName(QStringLiteral("printProgress"));
    m_dialog.setWindowTitle(QCoreApplication::translate("PrintProgressDialog", "Printing"));
    m_dialog.setWindowModality(Qt::ApplicationModal);
    m_dialog.setMinimumDuration(0);
    // With auto close and auto reset off, reaching the maximum leaves the dialog up until
    // finish().
    m_dialog.setAutoClose(false);
    m_dialog.setAutoReset(false);
}

void PrintProgressDialog::start(int totalBands)
{
    m_done = 0;
    // At least 1, since a range of 0 to 0 would show a busy indicator instead of a bar.
    m_dialog.setMaximum(std::max(1, totalBands));
    m_dialog.setValue(0);
    m_dialog.show();
    QCoreApplication::processEvents();
}

bool PrintProgressDialog::advance()
{
    m_dialog.setValue(std::min(++m_done, m_dialog.maximum()));
    QCoreApplication::processEvents();
    return !m_dialog.wasCanceled();
}

void PrintProgressDialog::finish()
{
    m_dialog.hide();
}
