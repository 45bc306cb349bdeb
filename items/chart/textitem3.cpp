/*
 * Makes the chart title, a chart text shown at three times its drawn font size, and its copies.
 */
#include "textitem3.h"

TextItem3::TextItem3(Layer *layer, ChartItem *chart)
    : TextItem4(layer, chart, TitleRole, 3.0)
{}

TextItem4 *TextItem3::cloneFor(Layer *layer, ChartItem *chart) const
{
    auto *copy = new TextItem3(layer, chart);
    // The copy is built with the same factor, so the stored font can be copied without rescaling.
    copy->copyTextFrom(*this);
    return copy;
}
