#pragma once

#include <QString>

#include <memory>

class PrintDevice;
struct DeviceSettings;

// An open printer: its driver, the driver's settings block and the devices that print on it.
class PrinterConnection
{
public:
    virtual ~PrinterConnection();

    virtual QString printerName() const = 0;
    virtual QString driverName() const = 0;
    // Size of the whole settings block in bytes: the public part and the driver's own bytes.
    virtual int settingsSize() const = 0;
    // Fills `settings` with the driver's current settings; false with errorText() on failure.
    virtual bool readSettings(DeviceSettings &settings) = 0;
    // A device for one job with these settings; null with errorText() on failure.
    virtual std::unique_ptr<PrintDevice> createDevice(const DeviceSettings &settings) = 0;
    virtual QString errorText() const = 0;
};
