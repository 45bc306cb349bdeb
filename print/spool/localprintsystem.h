#pragma once

#include "printsystem.h"

#include <memory>

struct PrintFaults;

// The machine's printers: those CUPS knows (through Qt's print support), a printer "PDF" that
// writes PDF files, and the emulated Vexa printer "Vexa", which is the default when CUPS has
// none. Tests leave CUPS out, add printers with other drivers (they print PDF files into the
// spool folder) and inject failures.
class LocalPrintSystem : public PrintSystem
{
public:
    struct Options
    {
        bool useCups = true;
        // Where the Vexa and the PDF printer put jobs that name no output file.
        QString spoolFolder;
        // Further printers, as {name, driver name, is default}.
        QList<PrinterEntry> extraPrinters;
    };

    static constexpr const char *vexaPrinterName = "Vexa";
    static constexpr const char *pdfPrinterName = "PDF";

    LocalPrintSystem();
    explicit LocalPrintSystem(const Options &options);
    ~LocalPrintSystem() override;

    void setSpoolFolder(const QString &folder) { m_options.spoolFolder = folder; }
    QString spoolFolder() const { return m_options.spoolFolder; }
    PrintFaults &faults() { return *m_faults; }

    QList<PrinterEntry> printers() override;
    std::unique_ptr<PrinterConnection> open(const QString &name, int *error) override;

    // The spool folder the program uses unless told otherwise: $TESSALY_VEXA_SPOOL, else
    // "Spool" in the user folder given.
    static QString defaultSpoolFolder(const QString &userFolder);

private:
    Options m_options;
    std::shared_ptr<PrintFaults> m_faults;
};
