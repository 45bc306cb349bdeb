#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QString>

// Measures and outlines text in poster units for a text item's font, the same on every machine:
// the font is set up at a fixed reference pixel size with hinting off and every result is scaled
// to the glyph size the font holds. The point size of the given font is the glyph size in poster
// units, taken as points on a 96-dpi device, so a size of 72 gives an em of 96 units.
class LayoutFont
{
public:
    explicit LayoutFont(const QFont &font);

    // The em in poster units of a font of that size.
    static double emSize(double pointSize);

    double ascent() const { return m_metrics.ascent() * m_scale; }
    double height() const { return m_metrics.height() * m_scale; }
    double leading() const { return m_metrics.leading() * m_scale; }
    double lineSpacing() const { return m_metrics.lineSpacing() * m_scale; }
    double advance(const QString &text) const;

    // The outline of the text with its baseline starting at `origin`.
    QPainterPath outline(const QString &text, const QPointF &origin = QPointF()) const;
    // The tight rectangle of the ink, relative to the baseline start; empty for blanks.
    QRectF inkRect(const QString &text) const;
    // How far the ink begins right of the pen position; negative when it reaches to the left.
    double leftBearing(const QString &character) const;
    // How far the ink ends left of the advance; negative when it reaches beyond.
    double rightBearing(const QString &character) const;

private:
    static QFont referenceFont(QFont font);

    QFont m_reference;
    QFontMetricsF m_metrics;
    double m_scale;
};
