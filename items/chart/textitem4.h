#pragma once

#include "items/textitem.h"

class ChartItem;

// A text that belongs to a chart: an axis title (role 2 or 3) or, through its subclasses, the
// title or the legend. Its font is shown at a multiple of the size it is drawn with, so that
// one chart font sizes all its texts; the chart writes its texts, so the text writes nothing.
class TextItem4 : public TextItem
{
public:
    enum Role : int { TitleRole = 1, XAxisTitleRole = 2, YAxisTitleRole = 3, LegendRole = 4 };

    TextItem4(Layer *layer, ChartItem *chart, int role);

    int role() const { return m_role; }
    ChartItem *ownerChart() const { return m_chart; }

    bool isDetachablePart() const override;
    bool rejoinOwner() override;
    QFont font() const override;
    void setFont(const QFont &font) override;
    void write(QDataStream &stream) const override;
    CanvasItem *clone(Layer *layer) const override;
    // A copy of the same class and role for another chart, with the text, its state and size.
    virtual TextItem4 *cloneFor(Layer *layer, ChartItem *chart) const;

protected:
    TextItem4(Layer *layer, ChartItem *chart, int role, double fontFactor);
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void copyTextFrom(const TextItem4 &other);

private:
    void setUp();

    ChartItem *m_chart;
    int m_role;
    // The shown point size divided by the drawn one.
    double m_fontFactor;
};
