/*
 * Test helpers over poster-file bytes: one finds where the options start by walking the preview
 * PNG, and the other writes a scene into memory with PosterWriter.
 */
#include "tests/support/posterfilebytes.h"

#include "document/file/posterwriter.h"

#include <QBuffer>
#include <QDebug>
#include <QtEndian>

namespace PosterFileBytes {

qsizetype optionsOffset(const QByteArray &bytes)
{
    qsizetype offset = 8;
    // The int32 after the two versions is the preview length, and zero means there is no PNG, so
    // the options follow at 12.
    if (qFromBigEndian<qint32>(bytes.constData() + offset) == 0)
        return offset + 4;
    // Skips the preview length and the 8-byte PNG signature; each chunk then takes 12 bytes
    // (length, type, CRC) plus its data.
    offset += 4 + 8;
    for (;;) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + offset);
        const QByteArray type = bytes.mid(offset + 4, 4);
        offset += 12 + length;
        if (type == "IEND")
            return offset;
    }
}

QByteArray written(Scene &scene, const PosterOptions &options)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    PosterWriter writer(&scene, options);
    if (!writer.write(&buffer))
        qWarning() << "writing failed:" << writer.errorString();
    return bytes;
}

} // namespace PosterFileBytes
