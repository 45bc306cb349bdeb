/*
 * Prepares stored clip-art SVG bytes for the renderer in a fixed order. renderBytes first refuses
 * oversized input, then inflates gzip input with zlib under an output cap. It can then recolour
 * the text by plain byte replacement of quoted hex colours, and last it blanks external href
 * values. Each step returns a new array and leaves its input untouched, and an empty result means
 * the bytes were refused.
 */
#include "symbolsvg.h"

#include <QRegularExpression>

#include <zlib.h>

namespace SymbolSvg {

namespace {

// Gives the attribute tail with its equals sign, upper-case as %02X prints it, so it matches the
// form recolored searches for; red ink gives ="#FF0000".
QByteArray hexAttribute(const QColor &color)
{
    char buffer[64];
    qsnprintf(buffer, sizeof buffer, "=\"#%02X%02X%02X\"", color.red(), color.green(),
              color.blue());
    return QByteArray(buffer);
}

// Same colour text without the equals sign, for attributes that withRootInk writes after its own
// "fill=" or "stroke=".
QByteArray hexValue(const QColor &color)
{
    char buffer[64];
    qsnprintf(buffer, sizeof buffer, "\"#%02X%02X%02X\"", color.red(), color.green(), color.blue());
    return QByteArray(buffer);
}

// Whether the tag text (from "<svg" to its closing ">") holds the attribute `name`.
bool tagHasAttribute(const QByteArray &tag, const char *name)
{
    // The leading blank and the trailing equals keep longer names out: " fill-rule=" does not
    // count as fill, because "-rule" stands between the name and the equals sign.
    const QRegularExpression attribute(QStringLiteral("\\s%1\\s*=").arg(QLatin1String(name)));
    return attribute.match(QString::fromLatin1(tag)).hasMatch();
}

// Gives the first "<svg " tag the ink as fill and stroke where the tag has none of its own: a
// second fill or stroke attribute would make the document invalid.
QByteArray withRootInk(const QByteArray &svg, const QColor &ink)
{
    const qsizetype start = svg.indexOf("<svg ");
    if (start < 0)
        return svg;
    const qsizetype end = svg.indexOf('>', start);
    // With no closing ">" the rest of the document is taken as the tag.
    const QByteArray tag = svg.mid(start, end < 0 ? -1 : end - start);
    QByteArray added;
    if (!tagHasAttribute(tag, "fill"))
        added += "fill=" + hexValue(ink) + ' ';
    if (!tagHasAttribute(tag, "stroke"))
        added += "stroke=" + hexValue(ink) + ' ';
    QByteArray result = svg;
    // Five skips "<svg " itself, so the new attributes land right after the element name, each
    // followed by a blank.
    result.insert(start + 5, added);
    return result;
}

} // namespace

bool isCompressed(const QByteArray &bytes)
{
    // Tests the two gzip magic bytes; fewer than two bytes never count as compressed.
    return bytes.size() >= 2 && quint8(bytes.at(0)) == 0x1F && quint8(bytes.at(1)) == 0x8B;
}

std::optional<QByteArray> inflated(const QByteArray &bytes, qint64 limit)
{
    z_stream stream{};
    // 15 window bits plus 16: a gzip wrapper.
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    QByteArray output;
    char chunk[64 * 1024];
    int status = Z_OK;
    // Z_STREAM_END ends the loop after its last chunk is kept. Any zlib error leaves it through
    // the break, including Z_BUF_ERROR when no progress is possible, and so does the over-limit
    // case marked as Z_MEM_ERROR. Each of these makes the result nullopt.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        const qsizetype produced = qsizetype(sizeof chunk - stream.avail_out);
        // The cap is checked before appending, so the output never holds more than `limit` bytes.
        if (output.size() + produced > limit) {
            status = Z_MEM_ERROR;
            break;
        }
        output.append(chunk, produced);
        // Input used up without the end of the stream: the data is truncated.
        if (status == Z_OK && stream.avail_in == 0 && produced == 0)
            status = Z_DATA_ERROR;
    }
    // Runs on every path after a successful init, so zlib's state is always released.
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return output;
}

QByteArray recolored(const QByteArray &svg, const QColor &ink, const QColor &paper)
{
    if (ink == QColor(Qt::black) && paper == QColor(Qt::white))
        return svg;
    const QByteArray inkAttribute = hexAttribute(ink);
    QByteArray result = svg;
    // White is parked under a marker first and turned into paper last. With red ink on black
    // paper, #FFFFFF becomes the marker and then #000000 paper, while the original black has
    // already become ink. Replacing white by black paper directly would let the black-to-ink step
    // turn it red.
    result.replace("=\"#FFFFFF\"", "=\"#XXXXXX\"");
    result.replace("=\"#010101\"", inkAttribute);
    result.replace("=\"#000000\"", inkAttribute);
    // Runs before the marker becomes paper, so the root tag still sees the document's own fill and
    // stroke.
    result = withRootInk(result, ink);
    result.replace("=\"#XXXXXX\"", hexAttribute(paper));
    return result;
}

QByteArray withoutExternalReferences(const QByteArray &svg)
{
    // Quick exit that skips the UTF-8 round trip for documents with no href at all.
    if (!svg.contains("href"))
        return svg;
    // Also matches prefixed forms such as xlink:href, since only the text "href" is required
    // before the equals sign.
    static const QRegularExpression reference(
        QStringLiteral("(href\\s*=\\s*)(\"[^\"]*\"|'[^']*')"));
    const QString text = QString::fromUtf8(svg);
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    auto matches = reference.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QString value = match.captured(2);
        const QString inner = value.mid(1, value.size() - 2).trimmed();
        // Fragment references (#id) stay inside the document; data: URIs carry their own bytes.
        if (inner.startsWith(QLatin1Char('#'))
            || inner.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
            continue;
        // Copies the text up to the opening quote and writes an empty double-quoted value in place
        // of the old value, whichever quote it used.
        result += QStringView(text).mid(copied, match.capturedStart(2) - copied);
        result += QStringLiteral("\"\"");
        copied = match.capturedEnd(2);
    }
    // No reference was blanked, so the original bytes are returned without re-encoding.
    if (copied == 0)
        return svg;
    result += QStringView(text).mid(copied);
    return result.toUtf8();
}

QByteArray renderBytes(const QByteArray &stored, const QColor &ink, const QColor &paper,
                       bool recolor)
{
    // The limit is checked on the stored bytes here; inflated applies the same limit to its
    // output.
    if (stored.size() > maximumBytes)
        return QByteArray();
    QByteArray text = stored;
    if (isCompressed(stored)) {
        const std::optional<QByteArray> plain = inflated(stored);
        if (!plain)
            return QByteArray();
        text = *plain;
    }
    if (recolor)
        text = recolored(text, ink, paper);
    return withoutExternalReferences(text);
}

} // namespace SymbolSvg
