/*
 * Builds the parts of a Vexa file and writes them: renderThumbnail draws the poster small,
 * thumbnailBmp turns that image into a fixed-size greyscale BMP, and write puts the header, that
 * BMP and the printer's records into one file.
 */
#include "vffwriter.h"

#include "document/posterrenderer.h"
#include "document/scene.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QtEndian>

QImage VffWriter::renderThumbnail(Scene *scene)
{
    QImage image(thumbnailWidth, thumbnailHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    const PosterRenderer renderer(scene);
    const QRectF poster = renderer.posterRect();
    if (poster.isEmpty())
        return image;
    // The whole poster keeping its aspect ratio, from the top-left corner.
    const double scale
        = std::min(thumbnailWidth / poster.width(), thumbnailHeight / poster.height());
    // With the scale above, a 400 x 1000 poster gives min(0.32, 0.181) = 0.181, filling 72.4 x 181
    // pixels while the rest stays white.
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, scale * poster.width(), scale * poster.height()),
                    poster);
    return image;
}

QByteArray VffWriter::thumbnailBmp(const QImage &thumbnail)
{
    QImage indexed = thumbnail.convertToFormat(QImage::Format_Indexed8);
    QList<QRgb> table = indexed.colorTable();
    for (QRgb &entry : table) {
        // The same grey weights as the raster encoder.
        const int grey = (11 * qRed(entry) + 16 * qGreen(entry) + 5 * qBlue(entry)) / 32;
        entry = qRgb(grey, grey, grey);
    }
    // Padding to 256 entries keeps the palette the same size whatever colours the conversion
    // found.
    table.resize(256, qRgb(0, 0, 0));
    indexed.setColorTable(table);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    indexed.save(&buffer, "BMP");
    // Cuts or zero-pads the BMP to the fixed thumbnail size.
    bmp.resize(thumbnailBytes, '\0');
    return bmp;
}

bool VffWriter::write(const QString &path, const QByteArray &thumbnailBmp, QIODevice &records,
                      QString *errorText)
{
    const auto fail = [errorText](const QString &text) {
        if (errorText)
            *errorText = text;
        return false;
    };
    // Only the bytes from the current position on are copied.
    const qint64 length = records.size() - records.pos();
    if (length <= 0)
        return fail(QCoreApplication::translate("VffWriter", "The printer produced no data."));
    // The header stores the length in 32 bits.
    if (length > qint64(0xffffffffu))
        return fail(QCoreApplication::translate("VffWriter", "The printer data is too large."));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    char header[headerBytes] = {'.', 'V', 'F', 'F'};
    qToLittleEndian<quint32>(quint32(length), header + 4);
    bool ok = file.write(header, headerBytes) == headerBytes
              && file.write(thumbnailBmp) == thumbnailBmp.size();
    char chunk[64 * 1024];
    qint64 copied = 0;
    while (ok && copied < length) {
        const qint64 read = records.read(chunk, std::min<qint64>(sizeof chunk, length - copied));
        // A read of zero or less before length bytes are copied ends the copy as a failure.
        ok = read > 0 && file.write(chunk, read) == read;
        copied += std::max<qint64>(read, 0);
    }
    if (!ok) {
        // The reason is read before cancelWriting discards the temporary file.
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
