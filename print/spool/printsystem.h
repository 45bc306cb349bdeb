#pragma once

#include <QList>
#include <QString>

#include <memory>

class PrinterConnection;

struct PrinterEntry
{
    QString name;
    QString driverName;
    bool isDefault = false;
};

// The printers of the machine and the way to open one. One print system serves the whole
// program; tests and the command-line tool install their own for as long as they run.
class PrintSystem
{
public:
    // Error codes of open(); the numbers are the ones users and support have always seen.
    enum Error { NoError = 0, NotEnoughMemory = 8, InvalidData = 13, DeviceNotExist = 55 };

    static constexpr const char *vexaDriverName = "Brantwell Vexa";

    virtual ~PrintSystem();

    virtual QList<PrinterEntry> printers() = 0;
    // The open printer, or null with the error code in `error`.
    virtual std::unique_ptr<PrinterConnection> open(const QString &name, int *error) = 0;

    // The system's default printer; without one the first printer with the Vexa driver, and
    // without that the first printer. Empty when there are no printers at all.
    QString defaultPrinterName();
    // Whether any printer uses the Vexa driver, comparing the driver name ignoring case.
    bool vexaDriverInstalled();

    // The installed print system, or the machine's own when none is installed.
    static PrintSystem *instance();
    // Installs `system` (not owned) until it is uninstalled; returns the one it replaces.
    static PrintSystem *install(PrintSystem *system);

private:
    static PrintSystem *s_installed;
};
