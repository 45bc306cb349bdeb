/*
 * Runs a print job as calls on the caller's thread that feed one worker thread. startDocument
 * opens a QSaveFile and starts run(); startPage, writeBand and endPage each queue a Task, which
 * the worker turns into records with m_encoder and writes. Both threads share m_tasks, m_busy,
 * m_stopping and the worker's error under m_mutex and wake each other through m_changed.
 * endDocument waits for the queue to empty and commits; abort or a failed write discards the file.
 */
#include "vexadevice.h"

#include "printfaults.h"
#include "spoolfolder.h"

#include <QCoreApplication>
#include <QSaveFile>

// At most this many bands wait for the worker, so memory stays bounded however long the page.
static constexpr size_t maximumQueuedBands = 1;

VexaDevice::VexaDevice(const DeviceSettings &settings, const QString &spoolFolder,
                       std::shared_ptr<PrintFaults> faults)
    : m_settings(settings)
    , m_spoolFolder(spoolFolder)
    , m_faults(std::move(faults))
{}

// Aborting joins the worker; destroying a joinable std::thread would terminate the program.
VexaDevice::~VexaDevice()
{
    if (m_documentOpen)
        abort();
}

DeviceSettings VexaDevice::defaultSettings()
{
    DeviceSettings settings;
    settings.orientation = DeviceSettings::orientationPortrait;
    settings.paperSize = DeviceSettings::paperUserDefined;
    // Paper sizes are tenths of a millimetre: caps() turns this width into 9144 * 300 / 254 =
    // 10800 dots and the length into 3300.
    settings.paperWidth = 9144;
    settings.paperLength = 2794;
    settings.copies = 1;
    settings.driverPrivate = QByteArray(privateSize, '\0');
    // A job ends with a cut unless the program says that another section follows.
    settings.setPrivateU32(sectionFlagOffset, 1);
    settings.setPrivateU8(cutFlagOffset, 1);
    return settings;
}

DeviceCaps VexaDevice::caps() const
{
    // Without fault settings the allowance is 600 dots, taken once from each dimension, so the
    // default page gives 10200 columns and 2700 rows. Negative paper sizes count as 0.
    const int allowanceDots = m_faults ? m_faults->allowanceTenths * 300 / 254 : 600;
    DeviceCaps caps;
    caps.physicalWidth = std::max(0, m_settings.paperWidth) * 300 / 254;
    caps.physicalHeight = std::max(0, m_settings.paperLength) * 300 / 254;
    caps.horzRes = std::max(0, caps.physicalWidth - allowanceDots);
    caps.vertRes = std::max(0, caps.physicalHeight - allowanceDots);
    return caps;
}

bool VexaDevice::reset(const DeviceSettings &settings)
{
    if (m_documentOpen)
        return fail(QCoreApplication::translate("VexaDevice", "a document is already started"));
    m_settings = settings;
    return true;
}

bool VexaDevice::moreFollows() const
{
    // True only when both flags are zero; each page header carries the result.
    return m_settings.privateU32(sectionFlagOffset) == 0
           && m_settings.privateU8(cutFlagOffset) == 0;
}

bool VexaDevice::fail(const QString &text)
{
    m_errorText = text;
    return false;
}

bool VexaDevice::startDocument(const QString &jobName, const QString &outputFile)
{
    Q_UNUSED(jobName) // the output depends only on the pixels and the flags
    if (m_documentOpen)
        return fail(QCoreApplication::translate("VexaDevice", "a document is already started"));
    if (m_faults && m_faults->failsNow(m_faults->failStartDocument, m_faults->startDocumentCalls))
        return fail(QCoreApplication::translate("VexaDevice", "the spooler refused the job"));
    // An empty output file sends the job to the spool folder's next numbered file.
    m_outputPath = outputFile.isEmpty()
                       ? SpoolFolder(m_spoolFolder).nextJobPath(QStringLiteral("vexa"))
                       : outputFile;
    if (m_outputPath.isEmpty())
        return fail(QCoreApplication::translate("VexaDevice", "cannot create the spool folder %1")
                        .arg(m_spoolFolder));
    // QSaveFile writes a temporary file that takes the output's place only on commit(), so a
    // cancelled job leaves nothing.
    m_file = std::make_unique<QSaveFile>(m_outputPath);
    if (!m_file->open(QIODevice::WriteOnly)) {
        const QString reason = m_file->errorString();
        m_file.reset();
        return fail(QCoreApplication::translate("VexaDevice", "cannot write %1: %2")
                        .arg(m_outputPath, reason));
    }
    // State is reset before the worker starts, since the worker reads it at once.
    m_encoder = VexaRasterEncoder();
    m_workerFailed = false;
    m_stopping = false;
    m_documentOpen = true;
    m_worker = std::thread([this] { run(); });
    return true;
}

bool VexaDevice::startPage()
{
    if (!m_documentOpen || m_pageOpen)
        return fail(QCoreApplication::translate("VexaDevice", "no document to start a page in"));
    const DeviceCaps page = caps();
    // Set before the header is queued, so the worker sees this page's row count when it reaches
    // the FinishPage task.
    m_pageRows = page.vertRes;
    m_pageOpen = true;
    return enqueue({Task::Bytes, 0, QImage(),
                    VexaRasterEncoder::headerLine(page.vertRes, page.horzRes, moreFollows())});
}

bool VexaDevice::writeBand(int y, const QImage &band)
{
    if (!m_pageOpen)
        return fail(QCoreApplication::translate("VexaDevice", "no page to print on"));
    if (m_faults && m_faults->failsNow(m_faults->failBand, m_faults->bandCalls))
        return fail(QCoreApplication::translate("VexaDevice", "the printer stopped taking data"));
    if (band.format() != QImage::Format_RGB32 && band.format() != QImage::Format_ARGB32)
        return fail(QCoreApplication::translate("VexaDevice", "bands must be 32-bit"));
    return enqueue({Task::Band, y, band, QByteArray()});
}

bool VexaDevice::endPage()
{
    if (!m_pageOpen)
        return fail(QCoreApplication::translate("VexaDevice", "no page to end"));
    m_pageOpen = false;
    return enqueue({Task::FinishPage, 0, QImage(), QByteArray()});
}

bool VexaDevice::endDocument()
{
    if (!m_documentOpen || m_pageOpen)
        return fail(QCoreApplication::translate("VexaDevice", "no finished page to print"));
    // drain waits until the worker has written everything queued; on a worker failure it has
    // already set m_errorText for the return below.
    const bool written = drain();
    stopWorker();
    m_documentOpen = false;
    if (!written) {
        m_file->cancelWriting();
        m_file.reset();
        return false;
    }
    if (!m_file->commit()) {
        const QString reason = m_file->errorString();
        m_file.reset();
        return fail(QCoreApplication::translate("VexaDevice", "cannot write %1: %2")
                        .arg(m_outputPath, reason));
    }
    m_file.reset();
    return true;
}

void VexaDevice::abort()
{
    if (!m_documentOpen)
        return;
    {
        std::lock_guard lock(m_mutex);
        // Dropping queued tasks makes the worker stop after at most the one it is writing.
        m_tasks.clear();
    }
    stopWorker();
    m_file->cancelWriting();
    m_file.reset();
    m_documentOpen = false;
    m_pageOpen = false;
}

bool VexaDevice::enqueue(Task task)
{
    std::unique_lock lock(m_mutex);
    // With a limit of one the caller blocks until the worker has taken the previous task, so one
    // task waits while another is written; a worker failure also releases the wait.
    m_changed.wait(lock, [this] { return m_workerFailed || m_tasks.size() < maximumQueuedBands; });
    if (m_workerFailed)
        return fail(m_workerError);
    m_tasks.push_back(std::move(task));
    m_changed.notify_all();
    return true;
}

bool VexaDevice::drain()
{
    std::unique_lock lock(m_mutex);
    // m_busy covers the task the worker has popped but not yet written, so an empty queue alone
    // does not mean the data is in the file.
    m_changed.wait(lock, [this] { return m_workerFailed || (m_tasks.empty() && !m_busy); });
    if (m_workerFailed)
        return fail(m_workerError);
    return true;
}

void VexaDevice::stopWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

void VexaDevice::run()
{
    QByteArray records;
    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
            // The worker leaves only when the queue is empty, so tasks queued before stopWorker
            // are still written.
            if (m_tasks.empty())
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
            m_busy = true;
        }
        // Wakes enqueue, whose slot is free again while this task is encoded.
        m_changed.notify_all();
        records.clear();
        switch (task.kind) {
        case Task::Bytes:
            records = task.bytes;
            break;
        case Task::Band:
            m_encoder.encodeBand(task.y, task.band, records);
            break;
        case Task::FinishPage:
            m_encoder.finishPage(m_pageRows, records);
            break;
        }
        task.band = QImage();
        const bool written = m_file->write(records) == records.size();
        {
            std::lock_guard lock(m_mutex);
            m_busy = false;
            if (!written) {
                m_workerFailed = true;
                m_workerError = QCoreApplication::translate("VexaDevice", "cannot write %1: %2")
                                    .arg(m_outputPath, m_file->errorString());
                // After a failed write nothing more is written; enqueue and drain return the
                // stored error instead of waiting.
                m_tasks.clear();
            }
        }
        m_changed.notify_all();
        if (!written)
            return;
    }
}
