/*
 * Runs the window's print commands against the print system. Each command first prepares the
 * machine once, then makes or reuses the window's Printer through ensurePrinter, which also sets
 * the page orientation from the current scene. Print checks for the Vexa driver, may show the
 * setup dialog, and then hands over to printPoster. Export to VFF refuses banners and posters
 * wider than the paper, requires a Vexa printer and asks for a path. It then prints with the
 * output file set, so the driver's records are collected into a temporary file that VffWriter
 * wraps with a thumbnail.
 */
#include "printcommands.h"

#include "print/posterprinter.h"
#include "print/printer.h"
#include "print/printmessages.h"
#include "print/spool/localprintsystem.h"
#include "print/spool/printjournal.h"
#include "print/spool/printsystem.h"
#include "print/vffname.h"
#include "print/vffwriter.h"

#include "app/filedialogs.h"
#include "app/tab.h"
#include "document/scene.h"
#include "platform/folders.h"

#include <QFileInfo>
#include <QTemporaryFile>

void PrintCommands::prepareMachine()
{
    // The function-local flag makes the spool folder and journal setup run once per process; later
    // calls return at once, so a changed environment variable is not read again.
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    // The spool folder is set only when the print system is the local one and has no folder yet,
    // so a folder chosen earlier is kept.
    auto *machine = dynamic_cast<LocalPrintSystem *>(PrintSystem::instance());
    if (machine && machine->spoolFolder().isEmpty())
        machine->setSpoolFolder(LocalPrintSystem::defaultSpoolFolder(Folders::userFolder()));
    const QString journalPath = qEnvironmentVariable("TESSALY_PRINT_JOURNAL");
    if (!journalPath.isEmpty() && !PrintJournal::current()) {
        // The journal is static so it outlives this call once installed; it is installed only when
        // its file opened, and never when a journal is already current.
        static PrintJournal journal;
        if (journal.openFile(journalPath, nullptr))
            PrintJournal::install(&journal);
    }
}

Printer *PrintCommands::ensurePrinter(std::unique_ptr<Printer> &printer, QWidget *window, Tab *tab)
{
    prepareMachine();
    if (!printer) {
        const QString name = PrintSystem::instance()->defaultPrinterName();
        // With no default printer name the unique_ptr stays empty, so a later command tries again.
        if (name.isEmpty())
            return nullptr;
        printer = std::make_unique<Printer>(name, window);
    }
    // Orientation is applied on every call, also to an existing printer, so it follows the tab
    // that is printing now.
    if (tab) {
        printer->setPageOrientation(tab->scene()->isPortrait() ? QPageLayout::Portrait
                                                               : QPageLayout::Landscape);
    }
    return printer.get();
}

bool PrintCommands::print(std::unique_ptr<Printer> &printer, QWidget *window, Tab *tab,
                          bool withSetup, PrintProgress *progress)
{
    // The driver check comes before the tab check, so the message shows even with no tab.
    if (!PrintSystem::instance()->vexaDriverInstalled()) {
        PrintMessages::critical(window, tr("Print error"),
                                tr("Printing disabled. No Vexa driver detected."));
        return false;
    }
    if (!tab)
        return false;
    Printer *current = ensurePrinter(printer, window, tab);
    if (!current)
        return false;
    // A cancelled setup prints nothing; Quick Print skips the dialog and uses the printer's
    // current settings.
    if (withSetup && !current->setup(tab->scene()))
        return false;
    return printPoster(current, tab, window, progress);
}

bool PrintCommands::printerSetup(std::unique_ptr<Printer> &printer, QWidget *window, Tab *tab)
{
    if (!tab)
        return false;
    Printer *current = ensurePrinter(printer, window, tab);
    return current && current->setup(tab->scene());
}

QString PrintCommands::chooseVffPath(QWidget *window, double paperWidth)
{
    QString start;
    // Loops until a path is settled: the dialog reopens only when the user wants the suggested
    // name but refuses to replace the existing file of that name, and it then starts from that
    // suggestion.
    for (;;) {
        QString chosen = start;
        if (!FileDialogs::saveFileDialog(window, &chosen, QStringLiteral("vff"),
                                         tr("Vexa File Format")))
            return QString();
        chosen = QFileInfo(chosen).absoluteFilePath();
        const VffName::Check check = VffName::check(chosen, paperWidth);
        if (check.accepted)
            return chosen;
        // Answering No keeps the name the user chose even though the check did not accept it.
        if (PrintMessages::warning(window, tr("Print to file"), check.question,
                                   QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
            return chosen;
        if (!QFileInfo::exists(check.suggestion))
            return check.suggestion;
        if (PrintMessages::warning(window, tr("Confirm Save As"),
                                   tr("%1 already exists. Do you want to replace it?")
                                       .arg(QFileInfo(check.suggestion).fileName()),
                                   QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes)
            return check.suggestion;
        start = check.suggestion;
    }
}

bool PrintCommands::exportToVff(std::unique_ptr<Printer> &printer, QWidget *window, Tab *tab,
                                PrintProgress *progress, QString *writtenPath)
{
    if (!tab)
        return false;
    const Scene *scene = tab->scene();
    const QSizeF size = scene->posterSize();
    // Across the roll is the width in portrait and the height in landscape; the 1e-6 tolerance
    // lets a poster exactly as wide as the paper pass despite rounding.
    const double across = scene->isPortrait() ? size.width() : size.height();
    if (tab->isBanner() || across > scene->paperWidth() + 1e-6) {
        PrintMessages::critical(window, tr("Print To File Error"),
                                tr("Cannot print to file banner or tiled posters."));
        return false;
    }
    Printer *current = ensurePrinter(printer, window, tab);
    if (!current || !current->isVexa()) {
        PrintMessages::critical(window, tr("Print To File Error"),
                                tr("Cannot Print to File using a non-Vexa printer.\nPlease "
                                   "select your Vexa printer in Printer Settings."));
        return false;
    }
    const QString path = chooseVffPath(window, scene->paperWidth());
    if (path.isEmpty())
        return false;
    if (!exportToFile(current, window, tab, path, progress))
        return false;
    PrintMessages::information(window, tr("Print to file"), tr("Design exported to %1.").arg(path));
    if (writtenPath)
        *writtenPath = path;
    return true;
}

bool PrintCommands::exportToFile(Printer *printer, QWidget *window, Tab *tab, const QString &path,
                                 PrintProgress *progress)
{
    // The temporary file receives the records printPoster collects and is removed when this
    // function returns.
    QTemporaryFile records;
    if (!records.open()) {
        PrintMessages::critical(window, tr("Print To File Error"),
                                tr("Could not write %1: %2").arg(path, records.errorString()));
        return false;
    }
    // The output file is set only for this print and cleared whether or not it succeeded, so later
    // prints go to the printer again.
    printer->setOutputFileName(path);
    const bool printed = printPoster(printer, tab, window, progress, &records);
    printer->setOutputFileName(QString());
    if (!printed)
        return false;
    // Rewinds the records so VffWriter reads them from the start; the file at path is written only
    // after the print succeeded.
    records.seek(0);
    const QByteArray thumbnail = VffWriter::thumbnailBmp(VffWriter::renderThumbnail(tab->scene()));
    QString error;
    if (!VffWriter::write(path, thumbnail, records, &error)) {
        PrintMessages::critical(window, tr("Print To File Error"),
                                tr("Could not write %1: %2").arg(path, error));
        return false;
    }
    return true;
}
