#include "twocolorpicture.h"

#include <QPainter>

namespace TwoColorPicture {

namespace {

// The picture composited over white, so that a transparent background becomes paper rather than
// the black that its zero colour values would give.
QImage overWhite(const QImage &picture)
{
    if (!picture.hasAlphaChannel())
        return picture;
    QImage opaque(picture.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, picture);
    return opaque;
}

// The colour-table index a one-bit image uses for black; conversions may order the table either
// way.
int blackIndex(const QImage &mono)
{
    const QList<QRgb> table = mono.colorTable();
    if (table.size() < 2)
        return 1;
    return qGray(table.at(0)) < qGray(table.at(1)) ? 0 : 1;
}

bool bitAt(const uchar *line, int x)
{
    return line[x >> 3] & (0x80 >> (x & 7));
}

} // namespace

QImage converted(const QImage &picture)
{
    if (picture.isNull())
        return QImage();
    const QImage opaque = overWhite(picture);
    const QImage dithered
        = opaque.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::DiffuseDither);
    const QImage threshold
        = opaque.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
    if (dithered.isNull() || threshold.isNull())
        return QImage();
    QImage result(picture.size(), QImage::Format_ARGB32);
    if (result.isNull())
        return QImage();
    const bool ditherBlackIsSet = blackIndex(dithered) == 1;
    const bool thresholdBlackIsSet = blackIndex(threshold) == 1;
    const QRgb black = qRgba(0, 0, 0, 255);
    const QRgb white = qRgba(255, 255, 255, 255);
    const QRgb transparent = qRgba(0, 0, 0, 0);
    for (int y = 0; y < result.height(); ++y) {
        const uchar *ditherLine = dithered.constScanLine(y);
        const uchar *thresholdLine = threshold.constScanLine(y);
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const bool kept = bitAt(thresholdLine, x) == thresholdBlackIsSet;
            const bool dot = bitAt(ditherLine, x) == ditherBlackIsSet;
            out[x] = !kept ? transparent : dot ? black : white;
        }
    }
    return result;
}

} // namespace TwoColorPicture
