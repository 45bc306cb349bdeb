/*
 * Prints one page through QPrinter, to a CUPS printer or to a PDF file, painting each band at its
 * row. An active m_painter means a document is open, and m_pageOpen tracks the page inside it.
 * Calls must come in the order startDocument, startPage, writeBand any number of times, endPage,
 * endDocument. Any call out of order fails with errorText(). abort() and the destructor drop an
 * unfinished document and delete its output file. `faults` may be null, and then no failures are
 * injected.
 */
#include "qprinterdevice.h"

#include "printfaults.h"
#include "spoolfolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPrinter>

static constexpr int deviceDpi = 300;

QPrinterDevice::QPrinterDevice(const QString &printerName, const QString &pdfFolder,
                               const DeviceSettings &settings, std::shared_ptr<PrintFaults> faults)
    : m_printerName(printerName)
    , m_pdfFolder(pdfFolder)
    , m_settings(settings)
    , m_faults(std::move(faults))
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    applySettings();
}

QPrinterDevice::~QPrinterDevice()
{
    if (m_painter.isActive())
        abort();
}

void QPrinterDevice::applySettings()
{
    // Without a fixed resolution a high-resolution printer reports 1200 dpi, which would make
    // a letter page a 539 MB image.
    m_printer->setResolution(deviceDpi);
    // Full page, portrait and zero margins make painter coordinates start at the sheet's corner,
    // so band row y lands y dots from the top. The orientation setting is not applied here.
    m_printer->setFullPage(true);
    if (m_pdfFolder.isEmpty()) {
        m_printer->setOutputFormat(QPrinter::NativeFormat);
        m_printer->setPrinterName(m_printerName);
    } else {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
    }
    // Never less than one tenth of a millimetre, so QPageSize always gets a non-empty size.
    const QSizeF paper(std::max(1, m_settings.paperWidth) / 10.0,
                       std::max(1, m_settings.paperLength) / 10.0);
    m_printer->setPageSize(
        QPageSize(paper, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    m_printer->setPageOrientation(QPageLayout::Portrait);
    m_printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    if (m_settings.fields & DeviceSettings::fieldCopies)
        m_printer->setCopyCount(std::max(1, m_settings.copies));
}

DeviceCaps QPrinterDevice::caps() const
{
    DeviceCaps caps;
    caps.dpiX = deviceDpi;
    caps.dpiY = deviceDpi;
    // Converts tenths of a millimetre to dots at 300 dpi. For Letter, 2159 × 300 / 254 gives 2550
    // and 2794 × 300 / 254 gives 3300.
    caps.physicalWidth = std::max(0, m_settings.paperWidth) * deviceDpi / 254;
    caps.physicalHeight = std::max(0, m_settings.paperLength) * deviceDpi / 254;
    // The printable area is the whole sheet: this device reports no unprintable allowance.
    caps.horzRes = caps.physicalWidth;
    caps.vertRes = caps.physicalHeight;
    return caps;
}

bool QPrinterDevice::fail(const QString &text)
{
    m_errorText = text;
    return false;
}

bool QPrinterDevice::reset(const DeviceSettings &settings)
{
    // Settings cannot change during a document, because the QPrinter is already bound to the
    // painter.
    if (m_painter.isActive())
        return fail(QCoreApplication::translate("QPrinterDevice", "a document is already started"));
    m_settings = settings;
    applySettings();
    return true;
}

bool QPrinterDevice::startDocument(const QString &jobName, const QString &outputFile)
{
    if (m_painter.isActive())
        return fail(QCoreApplication::translate("QPrinterDevice", "a document is already started"));
    // Checked before any other work, so an injected failure leaves no output file behind.
    if (m_faults && m_faults->failsNow(m_faults->failStartDocument, m_faults->startDocumentCalls))
        return fail(QCoreApplication::translate("QPrinterDevice", "the spooler refused the job"));
    m_outputPath = outputFile;
    if (m_outputPath.isEmpty() && !m_pdfFolder.isEmpty()) {
        // With no output file named, a PDF device takes a fresh path from the spool folder. An
        // empty path is reported as a failure to create the folder.
        m_outputPath = SpoolFolder(m_pdfFolder).nextJobPath(QStringLiteral("pdf"));
        if (m_outputPath.isEmpty())
            return fail(QCoreApplication::translate("QPrinterDevice", "cannot create the folder %1")
                            .arg(m_pdfFolder));
    }
    // An explicit output file switches even a CUPS printer to PDF output. The next reset()
    // restores native output.
    if (!m_outputPath.isEmpty() && m_printer->outputFormat() == QPrinter::NativeFormat)
        m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setOutputFileName(m_outputPath);
    m_printer->setDocName(jobName);
    // The document is open only once the painter begins. Every earlier failure leaves the device
    // with no open document.
    if (!m_painter.begin(m_printer.get()))
        return fail(
            QCoreApplication::translate("QPrinterDevice", "the printer %1 cannot start a job")
                .arg(m_printerName));
    return true;
}

bool QPrinterDevice::startPage()
{
    if (!m_painter.isActive() || m_pageOpen)
        return fail(
            QCoreApplication::translate("QPrinterDevice", "no document to start a page in"));
    // Opening a page only sets the flag and does not call newPage, so everything drawn lands on
    // the single page.
    m_pageOpen = true;
    return true;
}

bool QPrinterDevice::writeBand(int y, const QImage &band)
{
    if (!m_pageOpen)
        return fail(QCoreApplication::translate("QPrinterDevice", "no page to print on"));
    if (m_faults && m_faults->failsNow(m_faults->failBand, m_faults->bandCalls))
        return fail(
            QCoreApplication::translate("QPrinterDevice", "the printer stopped taking data"));
    // Painter coordinates are device dots at 300 dpi, so the band is drawn unscaled at its row.
    m_painter.drawImage(QPoint(0, y), band);
    return true;
}

bool QPrinterDevice::endPage()
{
    if (!m_pageOpen)
        return fail(QCoreApplication::translate("QPrinterDevice", "no page to end"));
    m_pageOpen = false;
    return true;
}

bool QPrinterDevice::endDocument()
{
    // The page must be closed first. Ending the painter hands the finished job to the printer or
    // closes the PDF file.
    if (!m_painter.isActive() || m_pageOpen)
        return fail(QCoreApplication::translate("QPrinterDevice", "no finished page to print"));
    if (!m_painter.end())
        return fail(
            QCoreApplication::translate("QPrinterDevice", "the printer %1 did not finish the job")
                .arg(m_printerName));
    return true;
}

void QPrinterDevice::abort()
{
    // Does nothing when no document is open, so the destructor and repeated calls are harmless.
    if (!m_painter.isActive())
        return;
    m_printer->abort();
    // The painter is checked again because QPrinter::abort() may already have ended it.
    if (m_painter.isActive())
        m_painter.end();
    m_pageOpen = false;
    // The file is deleted even when the caller named it, so an aborted job leaves no partial
    // output.
    if (!m_outputPath.isEmpty())
        QFile::remove(m_outputPath);
}
