#pragma once

#include <QCoreApplication>
#include <QString>

#include <memory>

class PrintProgress;
class Printer;
class Tab;
class QWidget;

// The print commands of a main window, also run headless by the command-line tool: Print, Quick
// Print, Printer Setup and Export to VFF. The window owns its printer; it is made on first need.
class PrintCommands
{
    Q_DECLARE_TR_FUNCTIONS(PrintCommands)

public:
    // The window's printer, made from the default printer when there is none yet, with its
    // orientation set for the poster; null when the machine has no printer.
    static Printer *ensurePrinter(std::unique_ptr<Printer> &printer, QWidget *window, Tab *tab);

    // Print (with the setup dialog first) or Quick Print.
    static bool print(std::unique_ptr<Printer> &printer, QWidget *window, Tab *tab, bool withSetup,
                      PrintProgress *progress);
    static bool printerSetup(std::unique_ptr<Printer> &printer, QWidget *window, Tab *tab);
    // The whole export of a poster to a VFF file; `writtenPath` receives the file written.
    static bool exportToVff(std::unique_ptr<Printer> &printer, QWidget *window, Tab *tab,
                            PrintProgress *progress, QString *writtenPath = nullptr);
    // Prints the poster through the Vexa driver into `path` as a VFF file: nothing is written
    // unless every section printed.
    static bool exportToFile(Printer *printer, QWidget *window, Tab *tab, const QString &path,
                             PrintProgress *progress);

    // Points the machine's emulated Vexa at the user's spool folder and opens the journal named
    // by TESSALY_PRINT_JOURNAL, once.
    static void prepareMachine();

private:
    static QString chooseVffPath(QWidget *window, double paperWidth);
};
