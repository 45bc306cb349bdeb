/*
 * Chart-owned text that stores its font divided by a factor and reports it multiplied back, so a
 * chart hands every text the same font and each one draws at its own scale. With a 12-point chart
 * font and factor 4, the stored font is 3 points and font() answers 12. Building the text makes it
 * a child of its chart and passes the chart's font through setFont. While it is still that chart's
 * child, moving or transforming it makes the chart rebuild, and selecting it takes the selection
 * from the chart.
 */
#include "textitem4.h"

#include "chartitem.h"

#include <QPen>

TextItem4::TextItem4(Layer *layer, ChartItem *chart, int role)
    : TextItem4(layer, chart, role, 4.0)
{}

TextItem4::TextItem4(Layer *layer, ChartItem *chart, int role, double fontFactor)
    : TextItem(layer)
    , m_chart(chart)
    , m_role(role)
    , m_fontFactor(fontFactor)
{
    setUp();
}

void TextItem4::setUp()
{
    // A default QBrush colour is black; the zero-width pen is cosmetic, one device pixel wide at
    // any scale.
    const QBrush brush(Qt::SolidPattern);
    setBrush(brush);
    setPen(QPen(brush, 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // Without a chart the text keeps no parent and its default font.
    if (m_chart) {
        setParentItem(m_chart);
        setFont(m_chart->font());
    }
}

bool TextItem4::isDetachablePart() const
{
    // Counts as a detachable part only while still parented to the chart it was made for.
    return m_chart && parentItem() == m_chart;
}

bool TextItem4::rejoinOwner()
{
    // Without a chart there is nothing to rejoin, so this fails.
    return m_chart && m_chart->rejoin(this);
}

QFont TextItem4::font() const
{
    QFont shown = TextItem::font();
    shown.setPointSizeF(shown.pointSizeF() * m_fontFactor);
    return shown;
}

void TextItem4::setFont(const QFont &font)
{
    QFont drawn = font;
    // Fonts without a point size, which report a negative size, are stored unchanged.
    if (font.pointSizeF() > 0.0)
        drawn.setPointSizeF(font.pointSizeF() / m_fontFactor);
    TextItem::setFont(drawn);
    rebuild();
}

// Writes nothing, since the chart writes its texts.
void TextItem4::write(QDataStream &) const {}

CanvasItem *TextItem4::clone(Layer *layer) const
{
    // A plain clone belongs to no chart, so setUp leaves it unparented with the default font until
    // copyTextFrom sets the stored one.
    return cloneFor(layer, nullptr);
}

TextItem4 *TextItem4::cloneFor(Layer *layer, ChartItem *chart) const
{
    auto *copy = new TextItem4(layer, chart, m_role, m_fontFactor);
    copy->copyTextFrom(*this);
    return copy;
}

void TextItem4::copyTextFrom(const TextItem4 &other)
{
    copyFrom(other);
    // Copies the stored, already divided font straight to the base; going through setFont would
    // divide it by the factor a second time.
    TextItem::setFont(other.TextItem::font());
    setAlignment(other.alignment());
    setText(other.text());
    setRotation(other.rotation());
}

QVariant TextItem4::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The base class sees the change first, and its answer is passed back unchanged.
    const QVariant result = TextItem::itemChange(change, value);
    // Once the text is reparented away from its chart, its changes no longer touch the chart.
    const bool ownedByParent = m_chart && parentItem() == m_chart;
    if (ownedByParent && (change == ItemPositionHasChanged || change == ItemTransformHasChanged))
        m_chart->rebuild();
    // Selecting the text deselects its chart, so both are not selected through this path.
    if (ownedByParent && change == ItemSelectedHasChanged && value.toBool()
        && m_chart->isSelected())
        m_chart->setSelected(false);
    return result;
}
