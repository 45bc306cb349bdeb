#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
struct PrintSetupChoice;

// The print setup dialog: the printer (with its driver), the number of copies, printing to a
// file with a real path, and the paper the poster needs, shown but not edited.
class PrinterSetupDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PrinterSetupDialog(const PrintSetupChoice &choice, QWidget *parent = nullptr);

    PrintSetupChoice choice() const;
    // Shows the dialog for `choice` and updates it when the user accepts.
    static bool edit(QWidget *parent, PrintSetupChoice &choice);

private:
    void browse();
    void updateState();

    QComboBox *m_printers;
    QSpinBox *m_copies;
    QCheckBox *m_toFile;
    QLineEdit *m_path;
    QPushButton *m_browse;
    QDialogButtonBox *m_buttons;
};
