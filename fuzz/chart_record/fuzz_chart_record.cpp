// Feeds arbitrary bytes to the reader of a chart record body, as a damaged poster file would.
// The first byte picks the record version (bit 0), the geometric effects (bits 1 to 4) and the
// scale (bits 5 to 7); the stream version is the one posters are written at. What is read must
// write and read back the same, and must make a chart that lays out, paints and is written.
#include "items/chart/chartitem.h"
#include "items/chart/chartrecord.h"

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

void applyEffects(ChartItem *chart, uint8_t choice)
{
    chart->setPerspectivePoint(QPointF(0.5, -0.5));
    chart->setArchCentre(QPointF(0.5, 2.0));
    chart->setDeform(0.5, QPointF(0, 0), QPointF(50, 50), 25);
    quint16 effects = 0;
    if (choice & 0x02)
        effects |= PathItem::Perspective;
    if (choice & 0x04)
        effects |= PathItem::Arch;
    if (choice & 0x08)
        effects |= PathItem::Deform;
    if (choice & 0x10)
        effects |= PathItem::MirrorHorizontally | PathItem::MirrorVertically;
    chart->setEffects(effects);
    static constexpr std::array<QPointF, 8> scales = {
        QPointF(1, 1),     QPointF(0.25, 0.25), QPointF(4, 4),     QPointF(0.3, 2.5),
        QPointF(2.5, 0.3), QPointF(1, 0.2),     QPointF(0.2, 1.0), QPointF(10, 10),
    };
    chart->setScale(scales[choice >> 5]);
}

void paintAndWrite(const ChartRecord &record, qint32 version, uint8_t choice)
{
    QGraphicsScene scene;
    auto *chart = new ChartItem(nullptr);
    scene.addItem(chart);
    chart->applyRecord(record, version >= ChartRecord::childGeometryVersion);
    applyEffects(chart, choice);
    QImage image(48, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter, QRectF(image.rect()), chart->sceneBoundingRect());
    painter.end();
    QByteArray written;
    QDataStream out(&written, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_7);
    chart->write(out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_chart_record";
    static char *argv[] = {name, nullptr};
    // Items take their colours from the settings object, and text outlines need fonts.
    static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication *application = new QApplication(argc, argv);
    Q_UNUSED(offscreen);
    Q_UNUSED(application);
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
    paintAndWrite(record, version, data[0]);
    // The application must go before Qt's per-thread font caches, which come into being with the
    // first layout; otherwise the glyph caches are never released at exit.
    static const int registered = std::atexit([] { delete application; });
    Q_UNUSED(registered);
    return 0;
}
