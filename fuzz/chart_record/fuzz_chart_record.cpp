// Feeds arbitrary bytes to the reader of a chart record body, as a damaged poster file would;
// the first byte picks the record version. The stream version is the one posters are written
// at. What is read must write and read back the same.
#include "items/chart/chartrecord.h"

#include <QBuffer>
#include <QDataStream>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_chart_record";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(application)
    if (size == 0)
        return 0;
    const qint32 version
        = data[0] & 1 ? ChartRecord::childGeometryVersion : ChartRecord::firstVersion;
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    stream.setVersion(QDataStream::Qt_4_7);
    ChartRecord record;
    if (!record.read(stream, version))
        return 0;

    QByteArray written;
    QDataStream out(&written, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_7);
    record.write(out, version);
    QDataStream again(written);
    again.setVersion(QDataStream::Qt_4_7);
    ChartRecord reread;
    if (!reread.read(again, version) || reread.values != record.values
        || reread.title != record.title) {
        std::abort();
    }
    return 0;
}
