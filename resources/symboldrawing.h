#pragma once

#include <QByteArray>
#include <QSizeF>

// Checks a resource's SVG drawing before it becomes a symbol on a poster.
class SymbolDrawing
{
public:
    // The drawing's natural size, or an empty size when it does not render or its size is zero
    // or not finite (such a symbol could not be scaled to the poster).
    static QSizeF naturalSize(const QByteArray &svg);
};
