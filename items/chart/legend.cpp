#include "legend.h"

#include "chartitem.h"
#include "chartstate.h"

Legend::Legend(Layer *layer, ChartItem *chart)
    : TextItem4(layer, chart, LegendRole)
{
    if (chart)
        setPen(chart->pen());
}

QString Legend::entryText(int chartType, const QStringList &entries, int index)
{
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
}

TextItem4 *Legend::cloneFor(Layer *layer, ChartItem *chart) const
{
    auto *copy = new Legend(layer, chart);
    copy->copyTextFrom(*this);
    copy->setEntries(m_chartType, m_entries, m_swatches);
    copy->setSize(size());
    return copy;
}
