// Feeds arbitrary bytes, as a repository file may hold them, to the thumbnail decoder and to the
// check of a symbol's drawing. The first byte picks the reader.
#include "resources/symboldrawing.h"
#include "resources/thumbnaildecoder.h"

#include <QByteArray>

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (data[0] % 2 == 0) {
        const QImage image = ThumbnailDecoder::decode(bytes);
        if (!image.isNull()
            && (image.width() > ThumbnailDecoder::IconSide
                || image.height() > ThumbnailDecoder::IconSide))
            __builtin_trap();
    } else {
        const QSizeF size = SymbolDrawing::naturalSize(bytes);
        if (!size.isEmpty() && !(std::isfinite(size.width()) && std::isfinite(size.height())))
            __builtin_trap();
    }
    return 0;
}
