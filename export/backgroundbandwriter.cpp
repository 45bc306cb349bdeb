/*
 * Runs PngBandWriter::writeBand on a worker thread started in the constructor, with a single band
 * slot guarded by m_mutex and m_changed. write() waits until the slot is free, stores the band and
 * sets m_busy; run() takes the band, writes it with the lock released, records any failure and
 * clears m_busy. Once a band fails, m_failed stays set, so every later write() and wait() returns
 * false. The destructor waits for the band in flight, then sets m_stopping and joins the thread.
 */
#include "export/backgroundbandwriter.h"

#include "export/pngbandwriter.h"

#include <utility>

BackgroundBandWriter::BackgroundBandWriter(PngBandWriter *writer)
    : m_writer(writer)
    , m_thread(&BackgroundBandWriter::run, this)
{}

BackgroundBandWriter::~BackgroundBandWriter()
{
    {
        std::unique_lock lock(m_mutex);
        // Stopping is set only once idle, so the worker never exits with a band still in the slot.
        waitForIdle(lock);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

bool BackgroundBandWriter::waitForIdle(std::unique_lock<std::mutex> &lock)
{
    m_changed.wait(lock, [this] { return !m_busy; });
    return !m_failed;
}

bool BackgroundBandWriter::write(const QImage &band, QList<QRect> ink)
{
    {
        std::unique_lock lock(m_mutex);
        if (!waitForIdle(lock))
            return false;
        m_band = band;
        m_ink = std::move(ink);
        m_busy = true;
    }
    m_changed.notify_all();
    return true;
}

bool BackgroundBandWriter::wait()
{
    std::unique_lock lock(m_mutex);
    return waitForIdle(lock);
}

void BackgroundBandWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_busy || m_stopping; });
        // Only a stop request with no band pending ends the loop; a pending band is written first.
        if (!m_busy)
            return;
        // Band and rectangles are taken out of the slot and the lock is released, so compressing
        // and device output overlap the caller's rendering of the next band; a caller calling
        // write() meanwhile blocks in waitForIdle until m_busy clears.
        const QImage band = *std::exchange(m_band, std::nullopt);
        const QList<QRect> ink = std::exchange(m_ink, {});
        lock.unlock();
        const bool written = m_writer->writeBand(band, ink);
        lock.lock();
        // A failure is never cleared by a later successful band.
        m_failed = m_failed || !written;
        m_busy = false;
        m_changed.notify_all();
    }
}
