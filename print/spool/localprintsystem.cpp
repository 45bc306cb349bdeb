/*
 * Lists the printers this program offers and opens one as a LocalConnection. The connection then
 * makes a VexaDevice or a QPrinterDevice for each job. printers() merges test printers, CUPS
 * printers and the two built-in printers by name, and open() picks the device kind from the chosen
 * entry. Every connection shares the system's PrintFaults, so its call counters run across all
 * connections and all devices.
 */
#include "localprintsystem.h"

#include "devicesettings.h"
#include "printerconnection.h"
#include "printfaults.h"
#include "qprinterdevice.h"
#include "vexadevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QPrinterInfo>

namespace {

// An open printer of this system. The emulated Vexa makes VexaDevices; every other printer makes
// QPrinterDevices (PDF files for the PDF printer and for the printers tests add).
class LocalConnection : public PrinterConnection
{
public:
    enum class Kind { Vexa, Pdf, Cups };

    // `faults` must not be null, because createDevice dereferences it without a check.
    LocalConnection(const PrinterEntry &entry, Kind kind, const QString &spoolFolder,
                    std::shared_ptr<PrintFaults> faults)
        : m_entry(entry)
        , m_kind(kind)
        , m_spoolFolder(spoolFolder)
        , m_faults(std::move(faults))
    {}

    QString printerName() const override { return m_entry.name; }
    QString driverName() const override { return m_entry.driverName; }
    // For non-Vexa printers this is just publicSize, since their defaults carry no private bytes.
    int settingsSize() const override { return defaults().size(); }
    QString errorText() const override { return m_errorText; }

    bool readSettings(DeviceSettings &settings) override
    {
        // Always the driver defaults: nothing changed by an earlier job is remembered here.
        settings = defaults();
        return true;
    }

    std::unique_ptr<PrintDevice> createDevice(const DeviceSettings &settings) override
    {
        // Counts every call, whatever the printer kind. With failCreateDevice = 2, the second
        // createDevice on any connection of this system fails.
        if (m_faults->failsNow(m_faults->failCreateDevice, m_faults->createDeviceCalls)) {
            m_errorText
                = QCoreApplication::translate("LocalPrintSystem", "the printer %1 is not available")
                      .arg(m_entry.name);
            return nullptr;
        }
        if (m_kind == Kind::Vexa)
            return std::make_unique<VexaDevice>(settings, m_spoolFolder, m_faults);
        // A CUPS printer gets its name and no folder, so it prints natively. Pdf kinds get an
        // empty name and the spool folder, so they write PDF files.
        return std::make_unique<QPrinterDevice>(m_kind == Kind::Cups ? m_entry.name : QString(),
                                                m_kind == Kind::Cups ? QString() : m_spoolFolder,
                                                settings, m_faults);
    }

private:
    DeviceSettings defaults() const
    {
        if (m_kind == Kind::Vexa)
            return VexaDevice::defaultSettings();
        // fields stays 0, so a QPrinterDevice ignores the copies value of these defaults.
        DeviceSettings settings;
        settings.paperSize = 1; // Letter
        // 2159 × 2794 tenths of a millimetre is the 215.9 × 279.4 mm Letter sheet.
        settings.paperWidth = 2159;
        settings.paperLength = 2794;
        return settings;
    }

    PrinterEntry m_entry;
    Kind m_kind;
    QString m_spoolFolder;
    std::shared_ptr<PrintFaults> m_faults;
    QString m_errorText;
};

} // namespace

LocalPrintSystem::LocalPrintSystem()
    : LocalPrintSystem(Options())
{}

LocalPrintSystem::LocalPrintSystem(const Options &options)
    : m_options(options)
    , m_faults(std::make_shared<PrintFaults>())
{}

LocalPrintSystem::~LocalPrintSystem() = default;

QString LocalPrintSystem::defaultSpoolFolder(const QString &userFolder)
{
    // A non-empty environment value wins. An empty one counts as unset.
    const QString fromEnvironment = qEnvironmentVariable("TESSALY_VEXA_SPOOL");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir(userFolder).filePath(QStringLiteral("Spool/"));
}

QList<PrinterEntry> LocalPrintSystem::printers()
{
    QList<PrinterEntry> entries;
    bool haveDefault = false;
    // The first entry with a given name wins and later ones are dropped. The order of the calls
    // below therefore gives test printers precedence over CUPS, and CUPS precedence over the
    // built-in printers. A dropped entry does not change haveDefault.
    const auto add = [&](const PrinterEntry &entry) {
        for (const PrinterEntry &existing : std::as_const(entries)) {
            if (existing.name == entry.name)
                return;
        }
        haveDefault = haveDefault || entry.isDefault;
        entries.append(entry);
    };
    for (const PrinterEntry &entry : std::as_const(m_options.extraPrinters))
        add(entry);
    if (m_options.useCups) {
        const QList<QPrinterInfo> infos = QPrinterInfo::availablePrinters();
        for (const QPrinterInfo &info : infos)
            add({info.printerName(), info.makeAndModel(), info.isDefault() && !haveDefault});
    }
    // Vexa is marked as the default only when nothing added before it is the default.
    add({QLatin1String(vexaPrinterName), QLatin1String(vexaDriverName), !haveDefault});
    add({QLatin1String(pdfPrinterName), QLatin1String(pdfPrinterName), false});
    return entries;
}

std::unique_ptr<PrinterConnection> LocalPrintSystem::open(const QString &name, int *error)
{
    *error = NoError;
    // Re-lists the printers on each open, CUPS included, so a printer that has just disappeared
    // gives DeviceNotExist. `error` must not be null.
    const QList<PrinterEntry> entries = printers();
    for (const PrinterEntry &entry : entries) {
        if (entry.name != name)
            continue;
        LocalConnection::Kind kind = LocalConnection::Kind::Pdf;
        // The driver name must match exactly here. A test printer with any other driver becomes
        // Pdf unless CUPS also knows a printer of that name.
        if (entry.driverName == QLatin1String(vexaDriverName))
            kind = LocalConnection::Kind::Vexa;
        else if (m_options.useCups && !QPrinterInfo::printerInfo(name).isNull())
            kind = LocalConnection::Kind::Cups;
        return std::make_unique<LocalConnection>(entry, kind, m_options.spoolFolder, m_faults);
    }
    *error = DeviceNotExist;
    return nullptr;
}
