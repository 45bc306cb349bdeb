#pragma once

#include "devicesettings.h"
#include "printdevice.h"

#include <QPainter>

#include <memory>

class QPrinter;
struct PrintFaults;

// A device on an ordinary printer through Qt's print support (CUPS), or a PDF file when
// `pdfFolder` is set: the job goes to the output file, else to the next job file of that folder.
// Pages are laid out at 300 dpi, each band drawn where it belongs.
class QPrinterDevice : public PrintDevice
{
public:
    QPrinterDevice(const QString &printerName, const QString &pdfFolder,
                   const DeviceSettings &settings, std::shared_ptr<PrintFaults> faults);
    ~QPrinterDevice() override;

    DeviceCaps caps() const override;
    bool reset(const DeviceSettings &settings) override;
    bool startDocument(const QString &jobName, const QString &outputFile) override;
    bool startPage() override;
    bool writeBand(int y, const QImage &band) override;
    bool endPage() override;
    bool endDocument() override;
    void abort() override;
    QString errorText() const override { return m_errorText; }

private:
    bool fail(const QString &text);
    void applySettings();

    QString m_printerName;
    QString m_pdfFolder;
    DeviceSettings m_settings;
    std::shared_ptr<PrintFaults> m_faults;
    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    QString m_outputPath;
    QString m_errorText;
    bool m_pageOpen = false;
};
