#pragma once

#include "textitem4.h"

// A chart's title: a chart text shown at three times the size it is drawn with.
class TextItem3 : public TextItem4
{
public:
    TextItem3(Layer *layer, ChartItem *chart);

    TextItem4 *cloneFor(Layer *layer, ChartItem *chart) const override;
};
