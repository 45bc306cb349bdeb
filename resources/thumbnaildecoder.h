#pragma once

#include <QByteArray>
#include <QImage>

// Decodes a resource's thumbnail, which comes from the repository file and is treated as outside
// input: only PNG, JPEG, BMP and GIF are read, the bytes and the declared size are bounded, and
// the picture is decoded scaled down to icon size. Safe to use on any thread.
class ThumbnailDecoder
{
public:
    static constexpr qsizetype MaximumBytes = 1024 * 1024;
    static constexpr int MaximumSide = 1024;
    static constexpr int IconSide = 64;

    // A null image when the bytes are not an acceptable picture. `sourceSize`, when given,
    // receives the size the picture declares.
    static QImage decode(const QByteArray &bytes, QSize *sourceSize = nullptr);
};
