#pragma once

#include "devicesettings.h"
#include "printdevice.h"
#include "vexarasterencoder.h"

#include <QByteArray>
#include <QImage>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class QSaveFile;
struct PrintFaults;

// The emulated Vexa printer driver: 300 dpi, a page of the paper size less one inch on each side,
// halftoning and writing its records (see print/spool/README.md) on one worker thread while the
// caller renders the next band. A job is written to its output file or to the spool folder;
// nothing is left of an aborted or failed job.
class VexaDevice : public PrintDevice
{
public:
    static constexpr int privateSize = 1444;
    static constexpr int sectionFlagOffset = 1416;
    static constexpr int cutFlagOffset = 1440;

    VexaDevice(const DeviceSettings &settings, const QString &spoolFolder,
               std::shared_ptr<PrintFaults> faults);
    ~VexaDevice() override;

    static DeviceSettings defaultSettings();

    DeviceCaps caps() const override;
    bool reset(const DeviceSettings &settings) override;
    bool startDocument(const QString &jobName, const QString &outputFile) override;
    bool startPage() override;
    bool writeBand(int y, const QImage &band) override;
    bool endPage() override;
    bool endDocument() override;
    void abort() override;
    QString errorText() const override { return m_errorText; }

    // The file the current or last job went to.
    QString outputPath() const { return m_outputPath; }

private:
    struct Task
    {
        enum Kind { Bytes, Band, FinishPage } kind;
        int y = 0;
        QImage band;
        QByteArray bytes;
    };

    bool enqueue(Task task);
    void run();
    bool drain();
    void stopWorker();
    bool fail(const QString &text);
    bool moreFollows() const;

    DeviceSettings m_settings;
    QString m_spoolFolder;
    std::shared_ptr<PrintFaults> m_faults;
    QString m_outputPath;
    QString m_errorText;
    std::unique_ptr<QSaveFile> m_file;
    bool m_documentOpen = false;
    bool m_pageOpen = false;

    // Used only by the worker while a document is open.
    VexaRasterEncoder m_encoder;
    int m_pageRows = 0;

    std::thread m_worker;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Task> m_tasks;
    bool m_busy = false;
    bool m_stopping = false;
    bool m_workerFailed = false;
    QString m_workerError;
};
