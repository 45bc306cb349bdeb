/*
 * A modal dialog for choosing the printer, copies and an optional output file. The constructor
 * fills the widgets from a PrintSetupChoice, updateState keeps the file field and Print button in
 * step with the check box and path, and edit runs the dialog and copies the result back through
 * choice().
 */
#include "printersetupdialog.h"

#include "print/spool/printsystem.h"

#include "platform/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

PrinterSetupDialog::PrinterSetupDialog(const PrintSetupChoice &choice, QWidget *parent)
    : QDialog(parent)
    , m_printers(new QComboBox(this))
    , m_copies(new QSpinBox(this))
    , m_toFile(new QCheckBox(tr("Print to &file"), this))
    , m_path(new QLineEdit(this))
    , m_browse(new QPushButton(tr("&Browse..."), this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(tr("Printer Settings"));
    setObjectName(QStringLiteral("PrinterSetupDialog"));
    m_printers->setObjectName(QStringLiteral("printerCombo"));
    m_copies->setObjectName(QStringLiteral("copiesSpin"));
    m_toFile->setObjectName(QStringLiteral("printToFileCheck"));
    m_path->setObjectName(QStringLiteral("fileEdit"));

    const QList<PrinterEntry> printers = PrintSystem::instance()->printers();
    for (const PrinterEntry &printer : printers) {
        // Items show name and driver but carry the bare printer name as data, which choice()
        // returns; when no name matches, the combo keeps its first item.
        m_printers->addItem(tr("%1 (%2)").arg(printer.name, printer.driverName), printer.name);
        if (printer.name == choice.printer)
            m_printers->setCurrentIndex(m_printers->count() - 1);
    }
    m_copies->setRange(1, 999);
    // Stored copies below 1 are shown as 1.
    m_copies->setValue(std::max(1, choice.copies));
    // A stored output file means printing to file.
    m_toFile->setChecked(!choice.outputFile.isEmpty());
    m_path->setText(choice.outputFile);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_path, 1);
    fileRow->addWidget(m_browse);
    auto *form = new QFormLayout(this);
    form->addRow(tr("&Printer:"), m_printers);
    form->addRow(tr("&Copies:"), m_copies);
    form->addRow(m_toFile);
    form->addRow(tr("File:"), fileRow);
    form->addRow(tr("Paper:"), new QLabel(choice.paper, this));
    form->addRow(m_buttons);
    m_buttons->button(QDialogButtonBox::Ok)->setText(tr("&Print"));

    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_browse, &QPushButton::clicked, this, &PrinterSetupDialog::browse);
    connect(m_toFile, &QCheckBox::toggled, this, &PrinterSetupDialog::updateState);
    connect(m_path, &QLineEdit::textChanged, this, &PrinterSetupDialog::updateState);
    // Called once so the initial state matches the stored choice.
    updateState();
}

void PrinterSetupDialog::updateState()
{
    const bool toFile = m_toFile->isChecked();
    m_path->setEnabled(toFile);
    m_browse->setEnabled(toFile);
    // Print is disabled only while printing to file with a blank path.
    m_buttons->button(QDialogButtonBox::Ok)
        ->setEnabled(!toFile || !m_path->text().trimmed().isEmpty());
}

void PrinterSetupDialog::browse()
{
    const QString path
        = Dialogs::saveFileName(this, tr("Print to File"), m_path->text(), tr("All files (*)"));
    // A cancelled file dialog leaves the path unchanged.
    if (!path.isEmpty())
        m_path->setText(path);
}

PrintSetupChoice PrinterSetupDialog::choice() const
{
    PrintSetupChoice choice;
    choice.printer = m_printers->currentData().toString();
    choice.copies = m_copies->value();
    // The path is trimmed and made absolute; when unchecked, the output file stays empty.
    if (m_toFile->isChecked())
        choice.outputFile = QFileInfo(m_path->text().trimmed()).absoluteFilePath();
    return choice;
}

bool PrinterSetupDialog::edit(QWidget *parent, PrintSetupChoice &choice)
{
    PrinterSetupDialog dialog(choice, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The paper is not part of the dialog's result, so it is kept from the choice passed in; on
    // cancel the choice is left untouched.
    const QString paper = choice.paper;
    choice = dialog.choice();
    choice.paper = paper;
    return true;
}
