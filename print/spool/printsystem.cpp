/*
 * Holds the process-wide print system and the lookups built on any system's printer list.
 * instance() returns an installed system if there is one, else a LocalPrintSystem created on first
 * use. The shared destructors of the print interfaces live here as well.
 */
#include "printsystem.h"

#include "localprintsystem.h"
#include "printdevice.h"
#include "printerconnection.h"

PrintSystem *PrintSystem::s_installed = nullptr;

PrintDevice::~PrintDevice() = default;
PrinterConnection::~PrinterConnection() = default;
PrintSystem::~PrintSystem() = default;

QString PrintSystem::defaultPrinterName()
{
    const QList<PrinterEntry> entries = printers();
    for (const PrinterEntry &entry : entries) {
        if (entry.isDefault)
            return entry.name;
    }
    // This pass compares the driver name exactly, unlike vexaDriverInstalled().
    for (const PrinterEntry &entry : entries) {
        if (entry.driverName == QLatin1String(vexaDriverName))
            return entry.name;
    }
    return entries.isEmpty() ? QString() : entries.first().name;
}

bool PrintSystem::vexaDriverInstalled()
{
    const QList<PrinterEntry> entries = printers();
    for (const PrinterEntry &entry : entries) {
        if (entry.driverName.compare(QLatin1String(vexaDriverName), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

PrintSystem *PrintSystem::instance()
{
    if (s_installed)
        return s_installed;
    // Created lazily on the first call made while nothing is installed, and kept until the program
    // exits.
    static LocalPrintSystem machine;
    return &machine;
}

PrintSystem *PrintSystem::install(PrintSystem *system)
{
    // Passing null uninstalls, and instance() falls back to the machine's system.
    PrintSystem *previous = s_installed;
    s_installed = system;
    return previous;
}
