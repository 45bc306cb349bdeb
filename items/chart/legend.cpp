/*
 * Shows a chart's legend as a text item whose text is built from its entries, one line per entry,
 * with swatch shapes drawn left of the lines. setEntries stores the chart type, entries and swatch
 * flag, sets the text, then rebuilds the swatches. setFont rebuilds them too, since their size and
 * pitch follow the font's metrics. boundingRect grows to take in the swatches, and paint draws
 * them over the text.
 */
#include "legend.h"

#include "chartitem.h"
#include "chartstate.h"

#include "items/layoutfont.h"

#include <QPainter>

Legend::Legend(Layer *layer, ChartItem *chart)
    : TextItem4(layer, chart, LegendRole)
{
    if (chart)
        setPen(chart->pen());
}

QString Legend::entryText(int chartType, const QStringList &entries, int index)
{
    // index must be a valid position in entries. An empty entry gets a numbered name, so index 2
    // gives "Value 3" in a pie chart and "Series 3" otherwise.
    const QString &entry = entries.at(index);
    if (!entry.isEmpty())
        return entry;
    return chartType == ChartState::Pie ? QStringLiteral("Value %1").arg(index + 1)
                                        : QStringLiteral("Series %1").arg(index + 1);
}

void Legend::setEntries(int chartType, const QStringList &entries, bool swatches)
{
    m_chartType = chartType;
    m_entries = entries;
    m_swatches = swatches;
    QStringList lines;
    for (int index = 0; index < entries.size(); ++index)
        lines.append(entryText(chartType, entries, index));
    setText(lines.join(QLatin1Char('\n')));
    rebuildSwatches();
}

void Legend::setFont(const QFont &font)
{
    TextItem4::setFont(font);
    rebuildSwatches();
}

void Legend::rebuildSwatches()
{
    // The swatches widen boundingRect, so the scene must be told before they change.
    prepareGeometryChange();
    m_swatchParts.clear();
    // A line chart without the flag gets no swatches, while other types still get unfilled
    // squares.
    if (m_chartType == ChartState::Line && !m_swatches)
        return;
    QFont drawn = TextItem::font();
    drawn.setPointSizeF(glyphSize());
    const LayoutFont layout(drawn);
    const double lineHeight = layout.height();
    // The text lines follow each other at this pitch, the first one at the top.
    const double pitch = layout.lineSpacing() + 1.0;
    const double side = 0.8 * lineHeight;
    for (int index = 0; index < m_entries.size(); ++index) {
        // Squares sit left of x = 0. With a line height of 10 and a pitch of 12, entry 1's square
        // starts at (-10, 13) and is 8 on a side.
        const QRectF square(-lineHeight, 0.1 * lineHeight + index * pitch, side, side);
        if (m_chartType == ChartState::Line) {
            // Scales the marker's -1 to 1 square to half the side and centres it in the square.
            const QTransform toSquare(side / 2, 0, 0, side / 2, square.center().x(),
                                      square.center().y());
            m_swatchParts.append({toSquare.map(ChartItem::marker(index)), Qt::SolidPattern});
        } else {
            QPainterPath path;
            path.addRect(square);
            m_swatchParts.append(
                {path, m_swatches ? QBrush(ChartItem::texture(index)) : QBrush(Qt::NoBrush)});
        }
    }
}

QRectF Legend::boundingRect() const
{
    QRectF bounds = TextItem4::boundingRect();
    for (const Swatch &swatch : m_swatchParts)
        bounds = bounds.united(swatch.path.boundingRect());
    return bounds;
}

void Legend::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    TextItem4::paint(painter, option, widget);
    painter->save();
    QPen outline(Qt::black, 0.0, Qt::SolidLine);
    painter->setPen(outline);
    for (const Swatch &swatch : std::as_const(m_swatchParts)) {
        // Any texture is drawn in black whatever its brush colour, and NoBrush leaves the square
        // hollow.
        painter->setBrush(swatch.brush.style() == Qt::NoBrush
                              ? swatch.brush
                              : QBrush(Qt::black, swatch.brush.style()));
        painter->drawPath(swatch.path);
    }
    painter->restore();
}

TextItem4 *Legend::cloneFor(Layer *layer, ChartItem *chart) const
{
    auto *copy = new Legend(layer, chart);
    copy->copyTextFrom(*this);
    // Setting the entries after copying the text rebuilds the text from them, and the size is set
    // last.
    copy->setEntries(m_chartType, m_entries, m_swatches);
    copy->setSize(size());
    return copy;
}
