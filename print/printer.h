#pragma once

#include "print/spool/devicesettings.h"

#include <QPrinter>
#include <QString>

#include <memory>
#include <optional>

class PrinterConnection;
class Scene;
class QWidget;

// The printer of one main window: the open printer with its driver name and settings block,
// the copies to print, and the Qt printer side (paper, margins, orientation, output file) that
// rendering reads.
class Printer : public QPrinter
{
public:
    static constexpr int vexaSectionFlagOffset = 1416;
    static constexpr int vexaCutFlagOffset = 1440;
    static constexpr int deviceDpi = 300;

    // Opens `printerName`; a failure is shown and the object stays, to be retried.
    Printer(const QString &printerName, QWidget *mainWindow);
    ~Printer() override;

    // Returns 0 or the print system's error code, after showing it.
    int open(const QString &name);
    bool ensureOpen();
    void close();
    bool isVexa() const;

    QString printerName() const { return m_printerName; }
    QString driverName() const { return m_driverName; }
    PrinterConnection *connection() const { return m_connection.get(); }
    const std::optional<DeviceSettings> &settings() const { return m_settings; }
    std::optional<DeviceSettings> &settings() { return m_settings; }
    int copies() const { return m_copies; }
    void setCopies(int copies) { m_copies = std::max(1, copies); }
    bool isDialogOpen() const { return m_dialogOpen; }

    // Writes the poster's paper size and orientation into the settings block; true when a value
    // changed.
    bool posterToDevMode(const Scene *scene);
    // Applies the settings block to the Qt printer side.
    void devModeToPrinter(const Scene *scene);
    // Shows the print setup dialog; true when the user accepted it.
    bool setup(const Scene *scene);

    // Paper width in millimetres for a settings value in tenths: both values the program and the
    // driver use for the narrow roll mean exactly 593.725 mm.
    static double paperWidthMillimetres(qint32 tenths);

protected:
    // The physical resolution is the print system's 300 dpi, whatever Qt's own engine reports.
    int metric(PaintDeviceMetric metric) const override;

private:
    QWidget *m_mainWindow;
    int m_copies = 1;
    bool m_dialogOpen = false;
    QString m_printerName;
    std::unique_ptr<PrinterConnection> m_connection;
    std::optional<DeviceSettings> m_settings;
    QString m_driverName;
};
