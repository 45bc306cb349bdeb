#pragma once

#include <QString>

class QImage;
struct DeviceSettings;

// What a device reports of its page, in device dots: the resolution, the printable area and the
// whole sheet. The difference between sheet and printable area is the unprintable allowance.
struct DeviceCaps
{
    int dpiX = 300;
    int dpiY = 300;
    int horzRes = 0;
    int vertRes = 0;
    int physicalWidth = 0;
    int physicalHeight = 0;
};

// One connection to a printer that prints one document of one page, fed in bands of 32-bit rows
// from the top of the page down. Every call returns whether it worked; after a failure the caller
// aborts the document and errorText() says what went wrong.
class PrintDevice
{
public:
    virtual ~PrintDevice();

    virtual DeviceCaps caps() const = 0;
    // Applies changed settings before the document starts.
    virtual bool reset(const DeviceSettings &settings) = 0;
    // outputFile, when not empty, receives the job instead of the printer.
    virtual bool startDocument(const QString &jobName, const QString &outputFile) = 0;
    virtual bool startPage() = 0;
    // `band` is RGB32; its first row is page row y.
    virtual bool writeBand(int y, const QImage &band) = 0;
    virtual bool endPage() = 0;
    virtual bool endDocument() = 0;
    // Drops the document; nothing of it is printed or left in an output file.
    virtual void abort() = 0;
    virtual QString errorText() const = 0;
};
