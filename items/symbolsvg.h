#pragma once

#include <QByteArray>
#include <QColor>

#include <optional>

// The byte-level preparation of clip-art SVG documents before they reach the SVG renderer. All
// functions are pure: they take bytes and answer new bytes, so the stored document never changes.
namespace SymbolSvg {

// The largest SVG document accepted, compressed or inflated: clip art is far smaller, and a
// poster record or a dropped file cannot make the renderer claim more.
constexpr qint64 maximumBytes = 32 * 1024 * 1024;

// Whether the bytes start like a gzip stream (.svgz).
bool isCompressed(const QByteArray &bytes);

// Inflates gzip bytes, refusing output beyond `limit` bytes and damaged streams.
std::optional<QByteArray> inflated(const QByteArray &bytes, qint64 limit = maximumBytes);

// Recolours an SVG text to an ink and a paper colour: white is set aside, near-black and black
// become the ink, the root element gets the ink as its fill and stroke where it has none, and the
// white set aside becomes the paper. Black ink on white paper leaves the bytes unchanged. Only
// upper-case six-digit hex colours in double-quoted attributes are recognised.
QByteArray recolored(const QByteArray &svg, const QColor &ink, const QColor &paper);

// Blanks every href that is not a data: URI, so a document can draw only what it embeds and
// never a file of the machine it is shown on.
QByteArray withoutExternalReferences(const QByteArray &svg);

// What the renderer gets for stored bytes: inflated when compressed, recoloured when `recolor`,
// and without external references. Empty when the bytes are too large or cannot be inflated.
QByteArray renderBytes(const QByteArray &stored, const QColor &ink, const QColor &paper,
                       bool recolor = true);

} // namespace SymbolSvg
