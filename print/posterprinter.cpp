/*
 * Turns a poster scene into print jobs and renders each job band by band into a printer device.
 * print plans the jobs. planVexa cuts the poster into strips across the roll and into sections no
 * longer than the configured page length, repeated per copy, while printScaled makes a single
 * letter-page job for other printers. runJobs renders every job through renderSegment and
 * sendImage. When a Vexa printer prints to a file, it gathers each job's printer records into one
 * output file. A static flag keeps prints from nesting, and m_kx and m_ky, set in print, turn
 * millimetres into device pixels for every later step.
 */
#include "posterprinter.h"

#include "print/printer.h"
#include "print/printerrecords.h"
#include "print/printmessages.h"
#include "print/printprogress.h"
#include "print/spool/printdevice.h"
#include "print/spool/printerconnection.h"
#include "print/spool/printjournal.h"

#include "app/config.h"
#include "app/tab.h"
#include "document/posterrenderer.h"
#include "document/scene.h"

#include <QDir>
#include <QPainter>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cmath>
#include <vector>

PrintProgress::~PrintProgress() = default;

namespace {

// Lengths that differ by less than this are equal: it keeps rounding in sums of millimetres from
// adding an empty section or strip.
constexpr double tolerance = 1e-6;

// Set while a print runs. print refuses to start while it is set, and its rollback clears it on
// every return.
bool s_printing = false;
// Narrower strips or shorter pages than this are no print but a damaged poster.
constexpr double minimumStrip = 1.0;
// More jobs than this are no print either; a 300 in banner in 1 mm sections has 7620.
constexpr qsizetype maximumJobs = 100000;

// Rounds halves upward: 2.5 gives 3 and -2.5 gives -2.
int nearest(double value)
{
    return int(std::floor(value + 0.5));
}

bool sameLength(double a, double b)
{
    return std::fabs(a - b) <= tolerance;
}

// Reuses band images once the device has let go of them.
class BandBuffers
{
public:
    // Prefers a free image of the same size, then reallocates a free one at the new size, and only
    // then adds one. An image is free when isDetached holds, that is when no other QImage still
    // shares its data. Adding an image can move the vector, so a returned reference is used only
    // until the next take.
    QImage &take(int width, int rows)
    {
        for (QImage &image : m_images) {
            if (image.isDetached() && image.width() == width && image.height() == rows)
                return image;
        }
        for (QImage &image : m_images) {
            if (image.isDetached()) {
                image = QImage(width, rows, QImage::Format_RGB32);
                return image;
            }
        }
        m_images.emplace_back(width, rows, QImage::Format_RGB32);
        return m_images.back();
    }

private:
    std::vector<QImage> m_images;
};

} // namespace

// The scene is taken from the tab once. A null tab leaves it null, which print then refuses.
PosterPrinter::PosterPrinter(Printer *printer, Tab *tab, QWidget *parent)
    : m_printer(printer)
    , m_tab(tab)
    , m_scene(tab ? tab->scene() : nullptr)
    , m_parent(parent)
{}

// One PosterPrinter per call, so per-print state such as m_cancelled and m_records does not carry
// over to the next print.
bool printPoster(Printer *printer, Tab *tab, QWidget *parent, PrintProgress *progress,
                 QIODevice *recordCollection)
{
    PosterPrinter posterPrinter(printer, tab, parent);
    posterPrinter.setProgress(progress);
    posterPrinter.setRecordCollection(recordCollection);
    return posterPrinter.print();
}

// Sizes a job's page in device pixels and maps the poster source onto it. The page is at least
// cutLine + 2 pixels wide so the dashed line fits. For example, 200 mm by 300 mm at kx = ky =
// 11.811 (300 dpi) gives 2362 by 3543 pixels. For a rotated section the unturned image is
// pixelHeight wide and across tall, and imageToPage turns it onto the page.
PosterPrinter::PageLayout PosterPrinter::layoutPage(const QRectF &target, const QRectF &source,
                                                    int cutLine, bool rotated, double kx, double ky)
{
    PageLayout page;
    const int pixelWidth = nearest(kx * target.width());
    const int pixelHeight = nearest(ky * target.height());
    const int across = std::max(pixelWidth, cutLine + 2);
    // The image the poster is painted into before any turn, as wide as the section is long when
    // rotated.
    const double imageWidth = rotated ? pixelHeight : across;
    const double imageHeight = rotated ? across : pixelHeight;
    page.width = across;
    page.height = pixelHeight;
    page.source = source;
    page.cutLine = cutLine;
    page.rotated = rotated;
    // An empty source is not scaled, which would divide by zero. The page keeps its pixel size
    // with nothing mapped onto it.
    if (source.width() <= 0 || source.height() <= 0)
        return page;
    // Scaled keeping the aspect ratio, from the image's top-left corner.
    const double scale = std::min(imageWidth / source.width(), imageHeight / source.height());
    page.imageTarget = QRectF(0, 0, scale * source.width(), scale * source.height());
    // A rotated section turns by -90 degrees: image column x becomes page row width - x.
    page.imageToPage = rotated ? QTransform(0, -1, 1, 0, 0, imageWidth) : QTransform();
    return page;
}

// Rows per band: as many as fit in bandBudgetBytes at four bytes a pixel, capped by
// maxChunkLength, and at least one even for a page too wide for the budget. A 2362-pixel row takes
// 9448 bytes.
int PosterPrinter::bandRows(int pageWidth, int maxChunkLength)
{
    const qint64 rowBytes = 4 * qint64(std::max(1, pageWidth));
    const qint64 rows = std::min<qint64>(std::max(1, maxChunkLength), bandBudgetBytes / rowBytes);
    return int(std::max<qint64>(1, rows));
}

void PosterPrinter::renderBand(const PosterRenderer &renderer, const PageLayout &page, int y,
                               QImage &band)
{
    // Each band starts white, because a reused buffer still holds the previous band's pixels.
    band.fill(Qt::white);
    QPainter painter(&band);
    // The turn of a rotated section is the painter's, never an image's: a band is painted
    // directly in its place on the page.
    painter.setTransform(page.imageToPage * QTransform::fromTranslate(0, -y));
    renderer.render(&painter, page.imageTarget, page.source);
    // The cut line is drawn in page coordinates, without the turn, at pixel column cutLine. In a
    // rotated section it runs bottom to top, so its dashes start from the other end.
    if (page.cutLine > 0) {
        painter.resetTransform();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 4, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
        painter.translate(0, -y);
        const double x = page.cutLine;
        if (page.rotated)
            painter.drawLine(QLineF(x, page.height, x, 0));
        else
            painter.drawLine(QLineF(x, 0, x, page.height));
    }
}

bool PosterPrinter::isPrintingToFile() const
{
    return !m_printer->outputFileName().isEmpty();
}

// Refuses while another print runs or without a printer, tab or scene. Pixels per millimetre come
// from the physical dpi, 300 dpi giving 11.811. Planning returns false when the user cancels a
// question. An empty plan, or one over maximumJobs, warns instead of printing.
bool PosterPrinter::print()
{
    if (!m_printer || !m_tab || !m_scene || s_printing)
        return false;
    const QScopedValueRollback printing(s_printing, true);
    m_cancelled = false;
    m_kx = m_printer->physicalDpiX() / 25.4;
    m_ky = m_printer->physicalDpiY() / 25.4;
    QList<Job> jobs;
    if (!(m_printer->isVexa() ? planVexa(jobs) : printScaled(jobs)))
        return false;
    if (jobs.isEmpty() || jobs.size() > maximumJobs) {
        PrintMessages::warning(m_parent, tr("Printer"),
                               jobs.isEmpty() ? tr("The poster has nothing to print.")
                                              : tr("The poster is too large to print."));
        return false;
    }
    return runJobs(jobs);
}

// For printers other than Vexa: refuses banners and posters whose across side differs from the
// paper width. It then asks the user before fitting the printable area onto one full letter page.
bool PosterPrinter::printScaled(QList<Job> &jobs)
{
    const QSizeF size = m_scene->posterSize();
    const QMarginsF margins = m_scene->margins();
    const QRectF source(margins.left(), margins.top(),
                        size.width() - margins.left() - margins.right(),
                        size.height() - margins.top() - margins.bottom());
    const double across = m_scene->isPortrait() ? size.width() : size.height();
    if (m_tab->isBanner()) {
        PrintMessages::warning(m_parent, tr("Error"),
                               tr("Banner printing is only supported by the Vexa printer."));
        return false;
    }
    if (!sameLength(across, m_scene->paperWidth())) {
        PrintMessages::warning(m_parent, tr("Error"),
                               tr("Cut-Line printing is only supported by the Vexa printer."));
        return false;
    }
    // The page is a letter sheet, as it is sent to the device, so the picture is sized for it.
    m_printer->setPageSize(QPageSize(QPageSize::Letter));
    m_printer->setFullPage(true);
    m_printer->setPageMargins(QMarginsF(), QPageLayout::Millimeter);
    QRectF target = m_printer->pageRect(QPrinter::Millimeter);
    const Config &config = Config::instance();
    QPrinter::Unit unit = QPrinter::Millimeter;
    if (config.units() == UnitsInches)
        unit = QPrinter::Inch;
    else if (config.units() == UnitsPoints)
        unit = QPrinter::Point;
    const QRectF paper = m_printer->paperRect(unit);
    // The paper size is shown in the configured units, so the same letter sheet reads as
    // millimetres, inches or points.
    const QString text = tr("Output size to currently selected printer is not supported.\nSelect "
                            "Print to automatically scale and print to %1x%2 %3.")
                             .arg(QString::number(paper.width(), 'g'),
                                  QString::number(paper.height(), 'g'), config.unitName());
    if (PrintMessages::question(m_parent, tr("Non-Vexa Printer Selected"), text,
                                QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel,
                                tr("Print"))
        != QMessageBox::Ok)
        return false;
    // The page is turned upright so its longer side runs down. A source wider than tall is marked
    // rotated so it turns to match.
    if (target.height() < target.width())
        target = QRectF(target.y(), target.x(), target.height(), target.width());
    Job job;
    job.target = target;
    job.source = source;
    job.rotated = source.height() < source.width();
    jobs.append(job);
    return true;
}

// For the Vexa roll: tw is the strip width across the roll and th the length along it, in mm. A
// poster wider than the roll P is cut into strips, each but the last with a cut line. A poster
// exactly as wide as the roll is one strip with no line. A narrower one is one strip whose cut
// line is placed from the right or bottom margin and the margin rectangle.
bool PosterPrinter::planVexa(QList<Job> &jobs)
{
    const QSizeF size = m_scene->posterSize();
    const double W = size.width();
    const double H = size.height();
    const QMarginsF m = m_scene->margins();
    const double P = m_scene->paperWidth();
    const double pw = W - m.left() - m.right();
    const double ph = H - m.top() - m.bottom();
    QRectF source(m.left(), m.top(), pw, ph);
    const bool portrait = m_scene->isPortrait();
    const bool rotated = !portrait;
    double tw = portrait ? pw : ph;
    const double th = portrait ? ph : pw;
    // Example: a portrait poster with pw = 1000 mm on a 600 mm roll with 10 mm side margins gets
    // strips of tw = 580 mm.
    if ((portrait ? pw : ph) > P + tolerance)
        tw = P - m.left() - m.right();

    // A damaged poster may name no roll, or margins that leave nothing of it: there is no strip
    // to print then, rather than endless strips of no width.
    if (!(tw >= minimumStrip) || !(th >= minimumStrip) || !std::isfinite(tw) || !std::isfinite(th)
        || !(P >= minimumStrip)) {
        PrintMessages::warning(m_parent, tr("Printer"),
                               tr("The poster does not fit on the printer's roll."));
        return false;
    }

    // Items past what the page can show may print cut off: the user decides.
    bool fits = true;
    const double widthLimit = rotated ? th : tw + (pw > P ? P - 25.4 : 0.0);
    if (pw > widthLimit + tolerance) {
        source.setWidth(widthLimit);
        fits = false;
    }
    const double heightLimit = !rotated ? th : tw + (ph > P ? P - 25.4 : 0.0);
    if (ph > heightLimit + tolerance) {
        source.setHeight(heightLimit);
        fits = false;
    }
    if (!fits
        && PrintMessages::question(
               m_parent, tr("Printer"),
               tr("Items found in printer margins may not print completely. Continue?"))
               != QMessageBox::Yes)
        return false;

    const QRectF target(0, 0, tw, th);
    const double across = portrait ? W : H;
    // sameLength absorbs rounding, so a 600.0000001 mm side on a 600 mm roll counts as exactly one
    // roll.
    if (sameLength(across, P)) {
        printSegments(jobs, target, source, 0, rotated, 0);
    } else if (across > P) {
        // The cut line sits two pixels inside the strip's far edge. At 11.811 pixels per mm, a 580
        // mm strip gives int(6850.4 - 2) = 6848.
        const int cutLine = int(m_kx * tw - 2);
        int strip = 0;
        if (!rotated) {
            // Strips advance by tw from the left margin. The strip whose end reaches the right
            // margin, within the tolerance, is the last and gets no cut line. Planning also stops
            // once the plan already exceeds maximumJobs.
            for (double x = m.left();; x += tw, ++strip) {
                const bool last = x + tw >= W - m.right() - tolerance;
                printSegments(jobs, target, QRectF(x, m.top(), tw, source.height()),
                              last ? 0 : cutLine, false, strip);
                if (last || jobs.size() > maximumJobs)
                    break;
            }
        } else {
            // A rotated poster is cut downward from the top margin in the same way, each strip
            // spanning the whole source width.
            for (double y = m.top();; y += tw, ++strip) {
                const bool last = y + tw >= H - m.bottom() - tolerance;
                printSegments(jobs, target, QRectF(source.x(), y, source.width(), tw),
                              last ? 0 : cutLine, true, strip);
                if (last || jobs.size() > maximumJobs)
                    break;
            }
        }
    } else {
        const QRectF margins = m_scene->marginRect();
        if (!rotated) {
            const int cutLine = int(m_kx * (m.right() + margins.width()) - 2);
            printSegments(jobs, target,
                          QRectF(m.left(), m.top(), W - m.left() - m.right(), source.height()),
                          cutLine, false, 0);
        } else {
            const int cutLine = int(m_kx * (m.bottom() + margins.height()) - 2);
            printSegments(jobs, target,
                          QRectF(source.x(), m.top(), source.width(), H - m.top() - m.bottom()),
                          cutLine, true, 0);
        }
    }
    return true;
}

void PosterPrinter::printSegments(QList<Job> &jobs, const QRectF &target, const QRectF &source,
                                  int cutLine, bool rotated, int strip) const
{
    // Splits one strip into sections of at most maxPageLength, once per copy, numbering each
    // copy's sections separately. Printing to a file makes one copy only. Example: a 2500 mm strip
    // at 1000 mm gives 1000, 1000 and 500 mm. A strip of 2000.0000005 mm gives two sections, the
    // remainder folded into the last.
    const double length = Config::instance().maxPageLength();
    const int copies = isPrintingToFile() ? 1 : std::max(1, m_printer->copies());
    for (int copy = 0; copy < copies; ++copy) {
        QList<Job> sections;
        // Positions come from the section number, not from running sums, and a remainder within
        // the tolerance is no section of its own.
        for (int k = 0;; ++k) {
            const double remaining = target.height() - k * length;
            const bool last = remaining - length <= tolerance;
            const double height = last ? remaining : length;
            Job job;
            job.target = QRectF(target.x(), target.y(), target.width(), height);
            if (!rotated)
                job.source = QRectF(source.x(), source.y() + k * length, source.width(), height);
            else
                job.source = QRectF(source.x() + source.width() - k * length - height, source.y(),
                                    height, source.height());
            job.cutLine = cutLine;
            job.rotated = rotated;
            job.copy = copy;
            job.strip = strip;
            // A section under half a pixel long would be an empty page.
            if (nearest(m_ky * height) > 0)
                sections.append(job);
            if (last || sections.size() > maximumJobs)
                break;
        }
        // Sections are numbered after empty ones are dropped, so numbers stay consecutive and more
        // is set on every section of a copy but its last.
        for (int k = 0; k < sections.size(); ++k) {
            sections[k].section = k;
            sections[k].more = k + 1 < sections.size();
        }
        jobs += sections;
        if (jobs.size() > maximumJobs)
            return;
    }
}

// Counts bands the way sendImage cuts them, so the progress total matches the advance calls of a
// print without failures. A 3543-row page in bands of 1000 rows takes 4.
int PosterPrinter::totalBands(const QList<Job> &jobs) const
{
    int total = 0;
    for (const Job &job : jobs) {
        const PageLayout page
            = layoutPage(job.target, job.source, job.cutLine, job.rotated, m_kx, m_ky);
        const int rows = std::min(bandRows(page.width, Config::instance().maxChunkLength()),
                                  m_bandRowLimit > 0 ? m_bandRowLimit : INT_MAX);
        total += (page.height + rows - 1) / rows;
    }
    return total;
}

bool PosterPrinter::runJobs(const QList<Job> &jobs)
{
    // When collecting, each job prints into a file in a temporary folder. Its records are appended
    // to m_records, which is either the caller's collection device or a temporary file. A
    // temporary file replaces the output file only after every job succeeded.
    const bool collecting = m_printer->isVexa() && isPrintingToFile();
    QTemporaryDir jobFolder;
    QTemporaryFile collectionFile;
    if (collecting) {
        if (!jobFolder.isValid() || (!m_collection && !collectionFile.open())) {
            PrintMessages::warning(
                m_parent, tr("Printer"),
                tr("%1 failed: %2")
                    .arg(QStringLiteral("startDocument"), tr("no room for temporary files")));
            return false;
        }
        m_jobFolder = jobFolder.path();
        m_records = m_collection ? m_collection : &collectionFile;
    }

    Config::instance().setOutputPrinter(m_printer);
    bool ok = true;
    {
        // The renderer lives only for this block. m_renderer points at it for renderSegment and is
        // cleared before the renderer goes.
        const PosterRenderer renderer(m_scene);
        m_renderer = &renderer;
        if (m_progress)
            m_progress->start(totalBands(jobs));
        for (const Job &job : jobs) {
            // Jobs keep running after one fails, but ok keeps the failure. Only a cancel ends the
            // loop early.
            ok = renderSegment(job) && ok;
            if (m_cancelled)
                break;
        }
        if (m_progress)
            m_progress->finish();
        m_renderer = nullptr;
    }
    Config::instance().setOutputPrinter(nullptr);
    ok = ok && !m_cancelled;

    if (collecting && !m_collection && ok) {
        // The records of every section and strip replace the output file in one go.
        QSaveFile output(m_printer->outputFileName());
        collectionFile.seek(0);
        bool written = output.open(QIODevice::WriteOnly);
        while (written && !collectionFile.atEnd()) {
            // Copied in 1 MiB chunks, so the whole collection is never held in memory at once.
            const QByteArray chunk = collectionFile.read(1 << 20);
            written = output.write(chunk) == chunk.size();
        }
        if (!written || !output.commit()) {
            PrintMessages::warning(
                m_parent, tr("Printer"),
                tr("%1 failed: %2").arg(QStringLiteral("endDocument"), output.errorString()));
            ok = false;
        }
    }
    m_records = nullptr;
    return ok;
}

bool PosterPrinter::renderSegment(const Job &job)
{
    const PageLayout page
        = layoutPage(job.target, job.source, job.cutLine, job.rotated, m_kx, m_ky);
    // m_records is set only while runJobs collects. Otherwise the device gets the printer's own
    // output file name, which may be empty.
    const bool collecting = m_records != nullptr;
    const QString outputFile = collecting ? QDir(m_jobFolder).filePath(QStringLiteral("job.vexa"))
                                          : m_printer->outputFileName();
    if (!sendImage(job, page, outputFile))
        return false;
    if (collecting) {
        const bool appended = appendPrinterRecords(outputFile, *m_records);
        // The job file is removed whether or not appending worked, so the next job starts from a
        // fresh file of the same name.
        QFile::remove(outputFile);
        if (!appended)
            return failed(QStringLiteral("appendPrinterRecords"), m_records->errorString());
    }
    return true;
}

bool PosterPrinter::failed(const QString &call, const QString &reason)
{
    PrintMessages::warning(m_parent, tr("Printer"), tr("%1 failed: %2").arg(call, reason));
    return false;
}

bool PosterPrinter::sendImage(const Job &job, const PageLayout &page, const QString &outputFile)
{
    if (!m_printer->ensureOpen())
        return false;
    PrinterConnection *connection = m_printer->connection();
    const bool vexa = m_printer->isVexa();
    DeviceSettings settings = *m_printer->settings();
    if (vexa) {
        const int dpiX = std::max(1, m_printer->physicalDpiX());
        const int dpiY = std::max(1, m_printer->physicalDpiY());
        settings.orientation = DeviceSettings::orientationPortrait;
        settings.paperSize = DeviceSettings::paperUserDefined;
        // Worked through for a 3000-pixel page at 300 dpi: 3000 * 254 / 300 = 2540, plus 508 gives
        // 3048, which the next step raises to 5938.
        settings.paperWidth = qint32(qint64(page.width) * 254 / dpiX + 508);
        settings.paperLength = qint32(qint64(page.height) * 254 / dpiY + 508);
        // Any width other than the two accepted values snaps to them: up to 5938 becomes 5938,
        // anything larger 9144.
        if (settings.paperWidth != 5938 && settings.paperWidth != 9144)
            settings.paperWidth = settings.paperWidth <= 5938 ? 5938 : 9144;
        // Copies come from the program's own loop only, never also from the driver.
        settings.fields = DeviceSettings::fieldOrientation | DeviceSettings::fieldPaperSize
                          | DeviceSettings::fieldPaperLength | DeviceSettings::fieldPaperWidth;
        settings.copies = 1;
        // For a section followed by more of its copy, two private fields of the settings are
        // zeroed. If either cannot be set, the job stops with the allocation warning.
        if (job.more
            && !(settings.setPrivateU32(Printer::vexaSectionFlagOffset, 0)
                 && settings.setPrivateU8(Printer::vexaCutFlagOffset, 0))) {
            PrintMessages::warning(m_parent, tr("Printer"), tr("DEVMODE allocation failed"));
            return false;
        }
    } else {
        // Other printers get fixed page values written into the printer's own settings, so they
        // stay there for later jobs. The device uses a copy of them.
        DeviceSettings &own = *m_printer->settings();
        own.orientation = DeviceSettings::orientationPortrait;
        own.paperSize = DeviceSettings::paperUserDefined;
        own.paperLength = 2794;
        own.paperWidth = 2159;
        own.fields |= DeviceSettings::fieldOrientation | DeviceSettings::fieldPaperSize
                      | DeviceSettings::fieldPaperLength | DeviceSettings::fieldPaperWidth;
        settings = own;
    }

    std::unique_ptr<PrintDevice> device = connection->createDevice(settings);
    if (!device)
        return failed(QStringLiteral("createDevice"), connection->errorText());
    if (vexa) {
        const DeviceCaps caps = device->caps();
        // A device whose physical and printable sizes differ by 600 units gives 600 * 254 / 300 =
        // 508 and needs no reset. A difference of 0 lowers width and length by 508 and resets the
        // device.
        const int allowanceX = (caps.physicalWidth - caps.horzRes) * 254 / 300;
        const int allowanceY = (caps.physicalHeight - caps.vertRes) * 254 / 300;
        if (allowanceX != 508 || allowanceY != 508) {
            settings.paperWidth += allowanceX - 508;
            settings.paperLength += allowanceY - 508;
            if (!device->reset(settings))
                return failed(QStringLiteral("reset"), device->errorText());
        }
    }

    // When a journal is active, each job is recorded before any output. It is ended as succeeded
    // or failed, with a CRC over every band rendered.
    PrintJournal *journal = PrintJournal::current();
    int journalJob = -1;
    quint32 crc = PrintJournal::crc32Start();
    if (journal) {
        PrintJournal::Job entry;
        entry.printer = m_printer->printerName();
        entry.driver = m_printer->driverName();
        entry.copy = job.copy;
        entry.strip = job.strip;
        entry.section = job.section;
        entry.rotated = job.rotated;
        entry.source = job.source;
        entry.pixelWidth = page.width;
        entry.pixelHeight = page.height;
        entry.cutLine = job.cutLine > 0 ? job.cutLine : -1;
        entry.paperWidth = settings.paperWidth;
        entry.paperLength = settings.paperLength;
        entry.orientation = settings.orientation;
        entry.more = job.more;
        journalJob = journal->job(entry);
    }
    // Every failure after the device exists goes through here. The error text is read before
    // abort, and the journal entry is closed as failed. A warning is shown only for a named call;
    // an empty name means a message was already shown or the user cancelled.
    const auto abandon = [&](const QString &call) {
        const QString reason = device->errorText();
        device->abort();
        if (journal)
            journal->end(journalJob, false, crc);
        return call.isEmpty() ? false : failed(call, reason);
    };

    const QString jobName
        = m_tab->fileName().isEmpty() ? QStringLiteral("Tessaly") : m_tab->fileName();
    if (!device->startDocument(jobName, outputFile))
        return abandon(QStringLiteral("startDocument"));
    if (!device->startPage())
        return abandon(QStringLiteral("startPage"));

    int rows = bandRows(page.width, Config::instance().maxChunkLength());
    if (m_bandRowLimit > 0)
        rows = std::min(rows, m_bandRowLimit);
    BandBuffers buffers;
    for (int y = 0; y < page.height; y += rows) {
        const int bandHeight = std::min(rows, page.height - y);
        // Only the last band can be shorter. A 3543-row page in bands of 1000 ends with 543 rows,
        // for which take makes an image of that size.
        QImage &band = buffers.take(page.width, bandHeight);
        if (band.isNull()) {
            PrintMessages::warning(
                m_parent, tr("Print"),
                tr("Could not allocate %1 byte bitmap.").arg(qint64(page.width) * bandHeight * 4));
            return abandon(QString());
        }
        renderBand(*m_renderer, page, y, band);
        if (journal) {
            journal->band(journalJob, y, bandHeight);
            crc = PrintJournal::crc32(crc, band);
        }
        if (!device->writeBand(y, band))
            return abandon(QStringLiteral("writeBand"));
        // A false from advance is the user's cancel. The flag ends runJobs after this job, and
        // this document is aborted without a warning.
        if (m_progress && !m_progress->advance()) {
            m_cancelled = true;
            return abandon(QString());
        }
    }
    if (!device->endPage())
        return abandon(QStringLiteral("endPage"));
    if (!device->endDocument())
        return abandon(QStringLiteral("endDocument"));
    if (journal)
        journal->end(journalJob, true, crc);
    return true;
}
