#pragma once

#include "textitem4.h"

#include <QBrush>
#include <QPainterPath>
#include <QPen>

#include <QStringList>

// A chart's legend: one line per series (per value for a pie), named by the chart's series
// names or category labels, "Series 1" and onwards where a name is empty. Left of each line a
// swatch shows the series' texture, or its marker in a line chart.
class Legend : public TextItem4
{
public:
    Legend(Layer *layer, ChartItem *chart);

    void setEntries(int chartType, const QStringList &entries, bool swatches);
    int chartType() const { return m_chartType; }
    QStringList entries() const { return m_entries; }
    bool hasSwatches() const { return m_swatches; }
    // The legend text is made from the entries, never edited by hand.
    void editText() override {}
    TextItem4 *cloneFor(Layer *layer, ChartItem *chart) const override;
    void setFont(const QFont &font) override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    struct Swatch
    {
        QPainterPath path;
        QBrush brush;
    };
    const QList<Swatch> &swatches() const { return m_swatchParts; }

    // The line shown for entry `index` (from 0).
    static QString entryText(int chartType, const QStringList &entries, int index);

private:
    void rebuildSwatches();

    int m_chartType = 0;
    QStringList m_entries;
    bool m_swatches = false;
    QList<Swatch> m_swatchParts;
};
