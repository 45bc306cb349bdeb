#pragma once

#include "chartaxis.h"
#include "chartrecord.h"
#include "chartstate.h"

#include "items/pathitem.h"

#include <QBrush>
#include <QPainterPath>
#include <QPen>

#include <optional>

class Legend;
class TextItem3;
class TextItem4;

// A bar, column, line or pie chart. Its own path is a fixed frame; the axes, labels, bars,
// lines, markers and slices are parts rebuilt from the data, laid out in display units around
// the title, axis titles and legend, which are text children the chart owns and writes.
class ChartItem : public PathItem
{
public:
    // Something the chart draws besides its frame.
    struct Part
    {
        QPainterPath path;
        QBrush brush;
        QPen pen;
    };

    // The frame in item units: 8 x 10.5 inches at scale 1.
    static constexpr double frameWidth = 203.2;
    static constexpr double frameHeight = 266.7;
    static constexpr double smallestSize = 50.8;

    explicit ChartItem(Layer *layer);
    ~ChartItem() override;

    int type() const override { return ChartItemType; }

    void setChartState(const ChartState &state, uint mask);
    // Fills the path state, type, flags, font, values and titles; leaves names and labels.
    void getChartState(ChartState &state) const;
    // Stores names and labels; a type outside the known ones then changes nothing more.
    void setChartData(qint32 chartType, const QList<QList<double>> &values,
                      const QStringList &seriesNames, const QStringList &categoryLabels);
    void updateLegend(quint32 flags);
    void setTitle(const QString &text);
    void setXAxisTitle(const QString &text);
    void setYAxisTitle(const QString &text);
    // Takes back a text of this chart that was deleted, in its role and where it stood; false
    // when the chart is not on a poster or holds another text in that role.
    bool rejoin(TextItem4 *text);

    qint32 chartType() const { return m_chartType; }
    quint32 chartFlags() const { return m_chartFlags; }
    QList<QList<double>> values() const { return m_values; }
    QStringList seriesNames() const { return m_seriesNames; }
    QStringList categoryLabels() const { return m_categoryLabels; }
    double axisMinimum() const { return m_range.minimum; }
    double axisMaximum() const { return m_range.maximum; }
    int maxCount() const { return m_range.maxCount; }
    double pieTotal() const { return m_pieTotal; }
    const QList<Part> &parts() const { return m_parts; }
    TextItem3 *titleItem() const { return m_title; }
    TextItem4 *xAxisTitleItem() const { return m_xAxisTitle; }
    TextItem4 *yAxisTitleItem() const { return m_yAxisTitle; }
    Legend *legend() const { return m_legend; }
    // The fill texture of series, slice or legend row `index`.
    static Qt::BrushStyle texture(int index);
    // Marker `index` mod 9 in the square from (-1, -1) to (1, 1).
    static QPainterPath marker(int index);
    // The frame before the effects, in item units.
    static QPainterPath framePath();

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    bool readBody(QDataStream &stream, uint version) override;
    void write(QDataStream &stream) const override;
    CanvasItem *clone(Layer *layer) const override;
    void setScale(const QPointF &scale) override;
    void setSize(const QSizeF &size) override;
    void setOutputMode(bool on) override;
    bool rebuild() override;
    void setLayer(int layerId, double layerZ) override;
    bool hasFont() const override { return true; }
    QFont font() const override { return m_font; }
    void setFont(const QFont &font) override;
    void setBrushStyle(int style) override;
    void setEffects(quint16 code) override;

    ChartRecord record() const;
    // Takes the type, flags, font, data and texts of a record as read from a poster, with the
    // children's places and sizes when the record carries them.
    void applyRecord(const ChartRecord &record, bool withChildGeometry);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    struct Labels
    {
        QStringList texts;
        bool values = false;
        int intervals = 0;
    };

    void attach(TextItem4 *child, int role);
    void setChild(int role, TextItem4 *text);
    void place(TextItem4 *child);
    void setChildText(int role, const QString &text);
    TextItem4 *child(int role) const;
    void excludeChild(QRectF &plot, const TextItem4 *child) const;
    void buildLabels(QRectF &plot, const Labels &horizontal, const Labels &vertical);
    void buildSeries(const QRectF &plot);
    // Bends the parts with the frame: mirror, perspective, arch and deform.
    void applyEffectsToParts();
    void applyRecordChild(TextItem4 *child, const ChartRecord::Child &stored);

    // The layer the chart was made in, which its texts are made in too.
    Layer *m_layer;
    TextItem3 *m_title = nullptr;
    TextItem4 *m_xAxisTitle = nullptr;
    TextItem4 *m_yAxisTitle = nullptr;
    Legend *m_legend = nullptr;
    qint32 m_chartType = ChartState::Bar;
    quint32 m_chartFlags = 0;
    QFont m_font{QStringLiteral("Arial")};
    QList<QList<double>> m_values;
    QStringList m_seriesNames;
    QStringList m_categoryLabels;
    ChartAxis::Range m_range;
    double m_pieTotal = 0.0;
    QList<Part> m_parts;
    // A record of a chart type this program does not know, written again as it was read.
    std::optional<ChartRecord> m_unknownRecord;
    bool m_rebuilding = false;
};
