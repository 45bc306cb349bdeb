/*
 * Wraps one print-system printer connection as a QPrinter. Opening reads the driver name and the
 * settings block; setup copies the poster's size and orientation into that block, shows the setup
 * dialog, and applies the result back to the Qt page. The block in m_settings is the bridge
 * between the two sides: posterToDevMode writes it from the scene and devModeToPrinter reads it
 * into page size, margins and orientation. A failed open is shown to the user and leaves no
 * connection, so ensureOpen can retry later by the same name.
 */
#include "printer.h"

#include "print/printmessages.h"
#include "print/spool/printerconnection.h"
#include "print/spool/printsystem.h"
#include "print/widgets/printersetupdialog.h"

#include "document/scene.h"
#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QWidget>

#include <cmath>

namespace {

// Rounds half up to tenths of a millimetre, the unit of the settings block: 593.725 gives
// floor(5937.25 + 0.5) = 5937, and 0.05 gives 1.
qint32 nearestTenths(double millimetres)
{
    return qint32(std::floor(10.0 * millimetres + 0.5));
}

// ExactMatch keeps the given inches instead of snapping to a nearby standard size.
QPageSize customPage(double widthInches, double heightInches)
{
    return QPageSize(QSizeF(widthInches, heightInches), QPageSize::Inch, QString(),
                     QPageSize::ExactMatch);
}

// Maps the block's paper size code to a Qt page size; any other code falls back to the block's own
// width and length in tenths, each floored at 1 so no side is zero, e.g. 1000 by 500 gives 100 by
// 50 mm.
QPageSize pageSizeFor(const DeviceSettings &settings)
{
    switch (settings.paperSize) {
    case 1:
    case 2:
    case 18:
    case 54:
        return QPageSize(QPageSize::Letter);
    case 3:
        return QPageSize(QPageSize::Tabloid);
    case 4:
        return QPageSize(QPageSize::Ledger);
    case 5:
        return QPageSize(QPageSize::Legal);
    case 8:
        return QPageSize(QPageSize::A3);
    case 9:
        return QPageSize(QPageSize::A4);
    case 11:
        return QPageSize(QPageSize::A5);
    case 12:
        return QPageSize(QPageSize::B4);
    case 13:
        return QPageSize(QPageSize::B5);
    case 66:
        return QPageSize(QPageSize::A2);
    case 16:
        return customPage(10, 14);
    case 17:
        return customPage(11, 17);
    case 44:
        return customPage(9, 11);
    case 45:
        return customPage(10, 11);
    case 46:
        return customPage(15, 11);
    case 52:
        return customPage(11.69, 18);
    default:
        return QPageSize(
            QSizeF(std::max(1, settings.paperWidth) * 0.1, std::max(1, settings.paperLength) * 0.1),
            QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    }
}

} // namespace

Printer::Printer(const QString &printerName, QWidget *mainWindow)
    : QPrinter(QPrinter::HighResolution)
    , m_mainWindow(mainWindow)
{
    // The Qt side only lays out pages and names the output file; printing goes through the
    // print system, at 300 dpi.
    setOutputFormat(QPrinter::PdfFormat);
    setOutputFileName(QString());
    // The resolution is forced to the device's 300 dpi so page metrics in pixels match what the
    // print system receives.
    setResolution(deviceDpi);
    // Full page puts the origin at the paper's corner, so the only margins are those
    // devModeToPrinter sets from the scene.
    setFullPage(true);
    // The result is not checked here: a failure has already been shown and leaves the connection
    // empty for ensureOpen to retry.
    open(printerName);
}

int Printer::metric(PaintDeviceMetric metric) const
{
    if (metric == PdmPhysicalDpiX || metric == PdmPhysicalDpiY)
        return deviceDpi;
    return QPrinter::metric(metric);
}

Printer::~Printer()
{
    close();
}

int Printer::open(const QString &name)
{
    // The name is kept even when opening fails, so ensureOpen retries the same printer.
    m_printerName = name;
    int error = PrintSystem::NoError;
    m_connection = PrintSystem::instance()->open(name, &error);
    if (m_connection) {
        m_driverName = m_connection->driverName();
        // A connection whose settings block is empty or unreadable counts as invalid data and is
        // closed again, so a connection is kept only together with its settings.
        if (m_connection->settingsSize() <= 0) {
            error = PrintSystem::InvalidData;
        } else {
            DeviceSettings settings;
            if (m_connection->readSettings(settings)) {
                m_settings = settings;
            } else {
                PrintMessages::warning(
                    m_mainWindow, PrintMessages::tr("Printer"),
                    PrintMessages::tr("%1 failed: %2")
                        .arg(QStringLiteral("getDevMode"), m_connection->errorText()));
                error = PrintSystem::InvalidData;
            }
        }
        if (error != PrintSystem::NoError)
            close();
    } else if (error == PrintSystem::NoError) {
        error = PrintSystem::DeviceNotExist;
    }
    // Every failure ends in this message with its code, after any more specific warning above.
    if (error != PrintSystem::NoError) {
        PrintMessages::warning(m_mainWindow, PrintMessages::tr("Printer"),
                               PrintMessages::tr("Error %1: Could not open printer.").arg(error));
    }
    return error;
}

bool Printer::ensureOpen()
{
    // Both the connection and the settings block are needed; either one missing triggers a full
    // reopen by name, which may show warnings.
    if (m_connection && m_settings)
        return true;
    return open(m_printerName) == PrintSystem::NoError;
}

void Printer::close()
{
    m_settings.reset();
    m_connection.reset();
}

bool Printer::isVexa() const
{
    // Decided only by the driver name read at open, not by the printer's own name.
    return m_driverName == QLatin1String(PrintSystem::vexaDriverName);
}

double Printer::paperWidthMillimetres(qint32 tenths)
{
    // Any other value is a plain division: 9144 gives 914.4.
    return tenths == 5937 || tenths == 5938 ? 593.725 : tenths / 10.0;
}

bool Printer::posterToDevMode(const Scene *scene)
{
    if (!m_settings)
        return false;
    DeviceSettings &settings = *m_settings;
    const QSizeF size = scene->posterSize();
    const bool portrait = scene->isPortrait();
    // The block counts width across the roll, so in landscape the poster's height becomes the
    // paper width and its width the length.
    const qint32 width = nearestTenths(portrait ? size.width() : size.height());
    const qint32 length = nearestTenths(portrait ? size.height() : size.width());
    const int orientation
        = portrait ? DeviceSettings::orientationPortrait : DeviceSettings::orientationLandscape;
    bool changed = false;
    // Writes a field only when it differs and records that, so the caller learns whether anything
    // changed.
    const auto update = [&changed](auto &field, auto value) {
        if (field != value) {
            field = value;
            changed = true;
        }
    };
    update(settings.paperWidth, width);
    update(settings.paperLength, length);
    update(settings.orientation, orientation);
    return changed;
}

void Printer::devModeToPrinter(const Scene *scene)
{
    if (!m_settings)
        return;
    const DeviceSettings &settings = *m_settings;
    // An explicit width or length wins over the paper size code; a flag that is not set keeps the
    // poster's own size in that direction.
    if (settings.fields & (DeviceSettings::fieldPaperLength | DeviceSettings::fieldPaperWidth)) {
        QSizeF paper = scene->posterSize();
        if (settings.fields & DeviceSettings::fieldPaperWidth)
            paper.setWidth(paperWidthMillimetres(settings.paperWidth));
        if (settings.fields & DeviceSettings::fieldPaperLength)
            paper.setHeight(settings.paperLength / 10.0);
        // The Qt page is resized only for the Vexa and only for positive sizes; other printers
        // keep their page in this branch.
        if (isVexa() && paper.width() > 0 && paper.height() > 0) {
            setPageSize(QPageSize(paper, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
            setPageMargins(scene->margins(), QPageLayout::Millimeter);
        }
    } else if (settings.fields & DeviceSettings::fieldPaperSize) {
        setPageSize(pageSizeFor(settings));
    }
    if (settings.fields & DeviceSettings::fieldOrientation) {
        // Only the value 1 means portrait; any other value, 0 included, gives landscape.
        const QPageLayout::Orientation wanted
            = settings.orientation == 1 ? QPageLayout::Portrait : QPageLayout::Landscape;
        if (pageLayout().orientation() != wanted)
            setPageOrientation(wanted);
    }
}

bool Printer::setup(const Scene *scene)
{
    // A second call while the dialog is open only lowers the main window so the open dialog shows,
    // and returns false as if cancelled.
    if (m_dialogOpen) {
        if (m_mainWindow)
            m_mainWindow->lower();
        return false;
    }
    // Every return below clears the flag again, so a failed open or a cancelled dialog does not
    // block the next setup.
    m_dialogOpen = true;
    if (!ensureOpen()) {
        m_dialogOpen = false;
        return false;
    }
    DeviceSettings &settings = *m_settings;
    // Width, length and orientation are marked present and zeroed before posterToDevMode refills
    // them, so the block carries the poster's values rather than what an earlier dialog left.
    settings.fields |= DeviceSettings::fieldOrientation | DeviceSettings::fieldPaperLength
                       | DeviceSettings::fieldPaperWidth;
    settings.orientation = 0;
    settings.paperWidth = 0;
    settings.paperLength = 0;
    posterToDevMode(scene);

    // The dialog edits a working copy; the stored block takes it only when the same printer is
    // kept, so a cancel leaves the block with the poster's values.
    DeviceSettings working = settings;
    working.fields = DeviceSettings::fieldOrientation | DeviceSettings::fieldPaperSize
                     | DeviceSettings::fieldPaperLength | DeviceSettings::fieldPaperWidth
                     | DeviceSettings::fieldCopies;
    working.paperSize = DeviceSettings::paperUserDefined;
    // The length offered is capped by orientation, 30480 mm in portrait and 914.4 mm in landscape,
    // in tenths; a shorter poster keeps its own length.
    const double maximumLength = scene->isPortrait() ? 30480.0 : 914.4;
    working.paperLength = std::min(working.paperLength, nearestTenths(maximumLength));

    PrintSetupChoice choice;
    choice.printer = m_printerName;
    // Floored at 1 so the dialog never offers zero copies.
    choice.copies = std::max(1, working.copies);
    choice.outputFile = outputFileName();
    choice.paper = QStringLiteral("%1 x %2 mm")
                       .arg(paperWidthMillimetres(working.paperWidth))
                       .arg(working.paperLength / 10.0);
    const bool accepted
        = Dialogs::printSetup(m_mainWindow, choice, [](QWidget *parent, PrintSetupChoice &edited) {
              return PrinterSetupDialog::edit(parent, edited);
          });
    if (!accepted) {
        m_dialogOpen = false;
        return false;
    }
    setOutputFileName(choice.outputFile);
    bool keepWorkingCopy = true;
    // Another printer is reopened by name and gets its own settings; the working copy belonged to
    // the old printer and is dropped, though copies still take the dialog's value.
    if (choice.printer != m_printerName) {
        close();
        open(choice.printer);
        devModeToPrinter(scene);
        keepWorkingCopy = false;
    }
    m_copies = std::max(1, choice.copies);
    if (keepWorkingCopy && m_settings) {
        working.copies = m_copies;
        *m_settings = working;
    }
    // Runs in both cases so the Qt page follows the final block.
    devModeToPrinter(scene);
    m_dialogOpen = false;
    return true;
}
