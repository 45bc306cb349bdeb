#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>

class QPainterPath;
class QPointF;
class QRectF;

// A calendar font at a size in item units, measured and drawn as outlines the same way on every
// machine: the glyphs are laid out at a large reference pixel size with hinting off and scaled
// down, and point sizes count at a fixed 96 dots per inch, so neither the screen's resolution nor
// hinting at small sizes moves the layout.
class CalendarFont
{
public:
    explicit CalendarFont(const QFont &font);

    // The height of the font in item units: the point size at 96 dots per inch, or the pixel size
    // of a font given in pixels. Kept within a positive range, so that a damaged font neither
    // vanishes nor produces outlines of unbounded size.
    double size() const { return m_size; }
    void setSize(double size);
    CalendarFont scaled(double factor) const;

    QRectF boundingRect(const QString &text) const;
    double ascent() const;
    // The line height: ascent plus descent.
    double height() const;

    // Shrinks the font until every string fits a box of the given size, each string tried at most
    // ten times. A box that is not positive is skipped: no size could fit it.
    void fit(const QStringList &strings, double boxWidth, double boxHeight);

    // Adds the outline of `text` with its baseline starting at `origin`.
    void addText(QPainterPath &path, const QPointF &origin, const QString &text) const;

    static double sizeOf(const QFont &font);

    static constexpr double smallestSize = 0.01;
    static constexpr double largestSize = 100000.0;

private:
    double factor() const;

    QFont m_reference;
    QFontMetricsF m_metrics;
    double m_size = 0.0;
};
