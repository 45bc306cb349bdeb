#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;
class QImage;
class Scene;

// A Vexa File Format file, little-endian: ".VFF", the length N of the printer data, a greyscale
// BMP thumbnail of exactly 24246 bytes, and N bytes of raster records.
class VffWriter
{
public:
    static constexpr int thumbnailWidth = 128;
    static constexpr int thumbnailHeight = 181;
    static constexpr int thumbnailBytes = 24246;
    static constexpr int headerBytes = 8;

    // The whole poster in output mode, scaled into 128 x 181 white pixels keeping its aspect.
    static QImage renderThumbnail(Scene *scene);
    // The thumbnail as an 8-bit BMP of 256 greys, cut or padded to 24246 bytes.
    static QByteArray thumbnailBmp(const QImage &thumbnail);
    // Writes the file at `path` in one go: a failure leaves any older file untouched.
    static bool write(const QString &path, const QByteArray &thumbnailBmp, QIODevice &records,
                      QString *errorText);
};
