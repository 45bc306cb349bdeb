#pragma once

#include <QImage>
#include <QList>
#include <QRect>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

class PngBandWriter;

// Hands bands to a PNG band writer on a thread of its own, so that packing and compressing one
// band overlaps rendering the next. One band is written at a time: a band handed over must stay
// untouched until the next write() or wait() returns, which is when it is done with. Only this
// thread touches the PNG writer and its device from the first write() until wait() returns.
class BackgroundBandWriter
{
public:
    explicit BackgroundBandWriter(PngBandWriter *writer);
    // Waits for the band in flight.
    ~BackgroundBandWriter();
    BackgroundBandWriter(const BackgroundBandWriter &) = delete;
    BackgroundBandWriter &operator=(const BackgroundBandWriter &) = delete;

    // Waits for the band before to be written and hands this one over, with the rectangles of it
    // that may hold ink (see PngBandWriter::writeBand()); false once a band failed, and the band
    // is then not taken.
    bool write(const QImage &band, QList<QRect> ink);
    // Waits for the band in flight; false once a band failed.
    bool wait();

private:
    void run();
    bool waitForIdle(std::unique_lock<std::mutex> &lock);

    PngBandWriter *m_writer;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<QImage> m_band;
    QList<QRect> m_ink;
    bool m_busy = false;
    bool m_failed = false;
    bool m_stopping = false;
    std::thread m_thread;
};
