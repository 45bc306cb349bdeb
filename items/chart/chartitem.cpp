/*
 * ChartItem draws a bar, column, line or pie chart inside a fixed frame and keeps up to four child
 * text items: a title, two axis titles and a legend. Its settings are the type, values, series
 * names, category labels, flags and font. Most changes end in rebuild(), which shrinks a plot
 * rectangle around the children, builds the axes and labels, then the series, as pen-and-brush
 * parts in display units, and bends them with the frame's effects. paint() draws the frame, then
 * the parts in order. Children are swapped through attach() and setChild() so the pointers always
 * match the child items, and record() and applyRecord() carry everything through files.
 */
#include "chartitem.h"

#include "chartfontfit.h"
#include "legend.h"
#include "textitem3.h"

#include "document/scene.h"
#include "document/snapsuspension.h"
#include "items/layoutfont.h"

#include <QBuffer>
#include <QDataStream>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Scales or sizes this close count as unchanged, so setScale and setSize skip a rebuild; setScale
// compares absolutely, setSize relative to the larger value.
constexpr double sizeTolerance = 1e-12;

// Closing the subpath joins the last point to the first, so the outline strokes as a closed shape.
QPainterPath polygonPath(const QList<QPointF> &points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

// A regular polygon or star in the 10 x 10 box, its first corner at the top.
QPainterPath regularPath(int corners, double innerRatio)
{
    QList<QPointF> points;
    // A ratio under 1 makes a star: twice as many points, the odd ones on the inner radius. For 5
    // corners and 0.382 there are 10 points, alternating radius 5 and 1.91.
    const int steps = innerRatio < 1.0 ? 2 * corners : corners;
    for (int step = 0; step < steps; ++step) {
        const double radius = (innerRatio < 1.0 && step % 2) ? 5.0 * innerRatio : 5.0;
        // The angle starts at -90 degrees, so step 0 lands at (5, 0), the top centre of the box.
        const double angle = -M_PI / 2 + 2 * M_PI * step / steps;
        points.append(QPointF(5.0 + radius * std::cos(angle), 5.0 + radius * std::sin(angle)));
    }
    return polygonPath(points);
}

// The nine point markers, built in their 10 x 10 boxes and mapped once into the square from
// (-1, -1) to (1, 1); every chart shares them.
const std::array<QPainterPath, 9> &markers()
{
    // Built once, on first use, and shared by every chart from then on.
    static const std::array<QPainterPath, 9> shared = [] {
        QPainterPath rectangle;
        rectangle.addRect(0, 0, 10, 10);
        QPainterPath oval;
        oval.addEllipse(0, 0, 10, 10);
        std::array<QPainterPath, 9> box = {
            rectangle,
            polygonPath({{0, 0}, {0, 10}, {10, 10}}),
            oval,
            regularPath(5, 1.0),
            regularPath(5, 0.382),
            polygonPath({{5, 0}, {10, 5}, {5, 10}, {0, 5}}),
            regularPath(8, 1.0),
            polygonPath({{5, 0}, {10, 10}, {0, 10}}),
            regularPath(6, 1.0),
        };
        // Scaling by 0.2 and shifting by -1 maps (0, 0) to (-1, -1), (10, 10) to (1, 1) and the
        // centre (5, 5) to the origin. A marker can then be scaled by its size and moved straight
        // onto a data point.
        const QTransform toSquare(0.2, 0, 0, 0.2, -1, -1);
        for (QPainterPath &path : box)
            path = toSquare.map(path);
        return box;
    }();
    return shared;
}

// Copies the chart font at pointSize multiplied by TextItem::unitsPerPoint, the size LayoutFont
// measures the labels with.
QFont glyphFont(const QFont &chartFont, double pointSize)
{
    QFont font = chartFont;
    font.setPointSizeF(pointSize * TextItem::unitsPerPoint);
    return font;
}

// Picks by ink width, and the first label wins a tie. The width starts below zero so that even a
// label with no ink is picked, and an empty list gives an empty string.
QString widestLabel(const LayoutFont &layout, const QStringList &labels)
{
    QString widest;
    double width = -1.0;
    for (const QString &label : labels) {
        const double labelWidth = layout.inkRect(label).width();
        if (labelWidth > width) {
            width = labelWidth;
            widest = label;
        }
    }
    return widest;
}

} // namespace

ChartItem::ChartItem(Layer *layer)
    : PathItem(layer)
    , m_layer(layer)
{
    // Builds the shared marker table up front, so the first line chart drawn does not pay for it.
    markers();
    setBasePath(framePath());
}

ChartItem::~ChartItem()
{
    // The children go with the chart; their pointers must not be used while they do.
    m_title = nullptr;
    m_xAxisTitle = nullptr;
    m_yAxisTitle = nullptr;
    m_legend = nullptr;
}

// The index wraps every ten textures, so series 11 gets the same texture as series 1. The tenth
// slot is NoBrush, and paint draws it unfilled.
Qt::BrushStyle ChartItem::texture(int index)
{
    static constexpr std::array<Qt::BrushStyle, 10> textures
        = {Qt::DiagCrossPattern, Qt::Dense3Pattern, Qt::FDiagPattern,  Qt::Dense7Pattern,
           Qt::Dense4Pattern,    Qt::BDiagPattern,  Qt::Dense5Pattern, Qt::CrossPattern,
           Qt::Dense6Pattern,    Qt::NoBrush};
    return textures[std::abs(index) % 10];
}

// The frame in item units. It is the base path of the item and the guide that applyEffectsToParts
// bends the parts along.
QPainterPath ChartItem::framePath()
{
    QPainterPath frame;
    frame.addRect(0, 0, frameWidth, frameHeight);
    return frame;
}

QPainterPath ChartItem::marker(int index)
{
    // Markers repeat every nine series.
    return markers()[std::abs(index) % 9];
}

void ChartItem::setChartState(const ChartState &state, uint mask)
{
    // A locked chart takes only the lock fields and ignores every other field in the mask.
    if (isLocked()) {
        applyLock(&state.locked, mask);
        return;
    }
    // The flags go in before the data, because valueAxisRange reads m_chartFlags to decide whether
    // the axis includes zero.
    if (mask & ChartState::ChartFlagsField)
        m_chartFlags = state.flags;
    // With only the type in the mask, the current data is laid out as the new type. With only the
    // data, the current type is kept.
    const uint data = mask & (ChartState::ChartTypeField | ChartState::ChartDataField);
    if (data == ChartState::ChartDataField)
        setChartData(m_chartType, state.values, state.seriesNames, state.categoryLabels);
    else if (data == (ChartState::ChartTypeField | ChartState::ChartDataField))
        setChartData(state.type, state.values, state.seriesNames, state.categoryLabels);
    else if (data == ChartState::ChartTypeField)
        setChartData(state.type, m_values, m_seriesNames, m_categoryLabels);
    if (mask & ChartState::ChartFontField)
        setFont(state.font);
    if (mask & ChartState::ChartFlagsField)
        updateLegend(state.flags);
    applyPathState(state, mask);
    setOutputMode(false);
    rebuild();
    // The titles are set last. Each setter that adds, changes or removes a child rebuilds again.
    if (mask & ChartState::TitleField)
        setTitle(state.title);
    if (mask & ChartState::XAxisTitleField)
        setXAxisTitle(state.xAxisTitle);
    if (mask & ChartState::YAxisTitleField)
        setYAxisTitle(state.yAxisTitle);
}

void ChartItem::getChartState(ChartState &state) const
{
    getPathState(state);
    state.values = m_values;
    state.type = m_chartType;
    // An absent child reads back as empty text, which setChildText in turn treats as removing it.
    state.title = m_title ? m_title->text() : QString();
    state.xAxisTitle = m_xAxisTitle ? m_xAxisTitle->text() : QString();
    state.yAxisTitle = m_yAxisTitle ? m_yAxisTitle->text() : QString();
    state.font = m_font;
    state.flags = m_chartFlags;
}

void ChartItem::setChartData(qint32 chartType, const QList<QList<double>> &values,
                             const QStringList &seriesNames, const QStringList &categoryLabels)
{
    // The names and labels are stored even when the type is unknown. The type, values and range
    // then stay as they were.
    m_seriesNames = seriesNames;
    m_categoryLabels = categoryLabels;
    if (!ChartState::isKnownType(chartType))
        return;
    // A known type means the chart is no longer a kept unknown record, so record() writes it from
    // the members again.
    m_unknownRecord.reset();
    // A pie needs only the total and the other types only the range. Whichever one is not computed
    // keeps its earlier value.
    if (chartType == ChartState::Pie) {
        m_pieTotal = ChartAxis::pieTotal(values);
    } else {
        m_range = ChartAxis::valueAxisRange(values, m_chartFlags);
    }
    m_chartType = chartType;
    m_values = values;
    rebuild();
}

void ChartItem::updateLegend(quint32 flags)
{
    if (flags & ChartState::ShowLegend) {
        // A legend is made only when none exists; an existing legend keeps its entries. Pies list
        // the category labels, the other types the series names, with swatches when textures and
        // markers are on.
        if (!m_legend) {
            auto *legend = new Legend(m_layer, this);
            const bool swatches = flags & ChartState::TexturesAndMarkers;
            legend->setEntries(m_chartType,
                               m_chartType == ChartState::Pie ? m_categoryLabels : m_seriesNames,
                               swatches);
            attach(legend, TextItem4::LegendRole);
        }
    } else if (m_legend) {
        // m_legend is cleared before the delete, so nothing reached during the deletion finds a
        // pointer to the dying legend.
        Legend *legend = m_legend;
        m_legend = nullptr;
        delete legend;
    }
    m_chartFlags = flags;
    rebuild();
}

// As with the other two setters below, empty text removes the child.
void ChartItem::setTitle(const QString &text)
{
    setChildText(TextItem4::TitleRole, text);
}

void ChartItem::setXAxisTitle(const QString &text)
{
    setChildText(TextItem4::XAxisTitleRole, text);
}

void ChartItem::setYAxisTitle(const QString &text)
{
    setChildText(TextItem4::YAxisTitleRole, text);
}

// Maps a role to its child pointer; a role with no child, or an unknown role, gives null.
TextItem4 *ChartItem::child(int role) const
{
    switch (role) {
    case TextItem4::TitleRole:
        return m_title;
    case TextItem4::XAxisTitleRole:
        return m_xAxisTitle;
    case TextItem4::YAxisTitleRole:
        return m_yAxisTitle;
    case TextItem4::LegendRole:
        return m_legend;
    default:
        return nullptr;
    }
}

void ChartItem::setChildText(int role, const QString &text)
{
    TextItem4 *existing = child(role);
    // Removing goes through attach(nullptr), which unparents and deletes the old child.
    if (text.isEmpty()) {
        if (existing) {
            attach(nullptr, role);
            rebuild();
        }
        return;
    }
    if (existing) {
        existing->setText(text);
        rebuild();
        return;
    }
    // The title is a TextItem3 while the others are plain TextItem4s. setChild depends on this
    // split, since it casts the title back to TextItem3.
    TextItem4 *made = role == TextItem4::TitleRole ? new TextItem3(m_layer, this)
                                                   : new TextItem4(m_layer, this, role);
    made->setText(text);
    // The y-axis title is turned 270 degrees, so it reads upwards along the left side.
    if (role == TextItem4::YAxisTitleRole)
        made->setRotation(270.0);
    attach(made, role);
}

// Only records the pointer; parenting and deleting are up to the caller. The title and legend
// slots are cast down, so they must get a TextItem3 and a Legend. Other roles are ignored.
void ChartItem::setChild(int role, TextItem4 *text)
{
    switch (role) {
    case TextItem4::TitleRole:
        m_title = static_cast<TextItem3 *>(text);
        break;
    case TextItem4::XAxisTitleRole:
        m_xAxisTitle = text;
        break;
    case TextItem4::YAxisTitleRole:
        m_yAxisTitle = text;
        break;
    case TextItem4::LegendRole:
        m_legend = static_cast<Legend *>(text);
        break;
    }
}

bool ChartItem::rejoin(TextItem4 *text)
{
    // Only a child made for this chart can rejoin, and only while the chart is in a scene.
    if (!text || text->ownerChart() != this || !scene())
        return false;
    TextItem4 *current = child(text->role());
    // If the slot is taken, rejoining succeeds only when the text is already the child in it.
    if (current)
        return current == text;
    // The child takes its slot back as it is, with no call to place(), so it keeps its own
    // position.
    setChild(text->role(), text);
    text->setParentItem(this);
    text->setOutputMode(isOutputMode());
    rebuild();
    return true;
}

void ChartItem::attach(TextItem4 *made, int role)
{
    // The slot is switched first. When the old child is then unparented, itemChange no longer
    // finds it in any slot, so it cannot clear the new pointer.
    TextItem4 *previous = child(role);
    setChild(role, made);
    if (previous && previous != made) {
        previous->setParentItem(nullptr);
        delete previous;
    }
    if (made) {
        made->setParentItem(this);
        made->setOutputMode(isOutputMode());
        // A new child is placed against the chart's current size; a nullptr only empties the slot.
        place(made);
    }
    rebuild();
}

void ChartItem::place(TextItem4 *made)
{
    SnapSuspension suspension(canvasScene());
    const QSizeF chartSize = size();
    const QSizeF childSize = made->size();
    // The gap keeps children clear of the frame's stroke by 2 units more than the pen width.
    const double gap = penWidth() + 2.0;
    switch (made->role()) {
    case TextItem4::TitleRole:
        made->setPosition(QPointF((chartSize.width() - childSize.width()) / 2, gap));
        break;
    case TextItem4::XAxisTitleRole:
        made->setPosition(QPointF((chartSize.width() - childSize.width()) / 2,
                                  chartSize.height() - childSize.height() - gap));
        break;
    case TextItem4::YAxisTitleRole: {
        // The turned title is measured in chart coordinates. With a chart 100 high and turned
        // bounds at y -40 and height 30, the move is 50 - (15 - 40) = 75, so the title spans 35 to
        // 65, centred at 50.
        const QRectF turned = made->mapRectToParent(made->boundingRect());
        made->moveBy(gap - turned.x(), chartSize.height() / 2 - (turned.height() / 2 + turned.y()));
        break;
    }
    // The legend sits at the right edge, centred from top to bottom.
    case TextItem4::LegendRole:
        made->setPosition(QPointF(chartSize.width() - childSize.width() - gap,
                                  (chartSize.height() - childSize.height()) / 2));
        break;
    }
}

void ChartItem::excludeChild(QRectF &plot, const TextItem4 *text) const
{
    if (text) {
        const QPointF scaleFactors = scale();
        // The child's bounds are converted into display units, the units the plot rectangle uses.
        const QRectF inItem = text->mapRectToParent(text->boundingRect());
        const QRectF child(inItem.x() * scaleFactors.x(), inItem.y() * scaleFactors.y(),
                           inItem.width() * scaleFactors.x(), inItem.height() * scaleFactors.y());
        // Each of the four values is how far the plot would have to give way on that side to clear
        // the child. For a plot 200 by 150 and a title 20 high across its top, the top needs 20
        // and the other sides 150, so only the top moves.
        const double right = plot.right() - child.left();
        const double left = child.right() - plot.left();
        const double bottom = plot.bottom() - child.top();
        const double top = child.bottom() - plot.top();
        const double cut = std::min({right, left, bottom, top});
        // A cut of zero or less means the child does not overlap the plot, and the plot stays as
        // it is.
        if (cut > 0) {
            if (cut == right)
                plot.setRight(child.left());
            else if (cut == left)
                plot.setLeft(child.right());
            else if (cut == bottom)
                plot.setBottom(child.top());
            else
                plot.setTop(child.bottom());
        }
    }
    // The inset applies on every call, even without a child, so rebuild's four calls shrink the
    // plot by four times (pen width + 1) on each side.
    const double inset = penWidth() + 1.0;
    plot.adjust(inset, inset, -inset, -inset);
}

bool ChartItem::rebuild()
{
    // The flag makes any nested call, from something rebuild itself sets off, return at once. The
    // flag is cleared only at the end.
    if (m_rebuilding)
        return true;
    m_rebuilding = true;
    setBasePath(framePath());

    const QPointF factors = scale();
    // The plot works in display units: the frame times the item's scale.
    QRectF plot(0, 0, frameWidth * factors.x(), frameHeight * factors.y());
    excludeChild(plot, m_title);
    excludeChild(plot, m_xAxisTitle);
    excludeChild(plot, m_yAxisTitle);
    excludeChild(plot, m_legend);

    Labels horizontal;
    Labels vertical;
    const QStringList valueTexts = ChartAxis::valueLabels(m_range.minimum, m_range.maximum);
    const QStringList categoryTexts = ChartAxis::categoryLabels(m_categoryLabels, m_values);
    const bool hasValueAxis = !valueTexts.isEmpty();
    const bool hasCategories = m_range.maxCount > 0 && !categoryTexts.isEmpty();
    // Bars run the values across and the categories down, while columns and lines do the reverse.
    // A pie gets no axis labels.
    if (m_chartType == ChartState::Bar) {
        if ((m_chartFlags & ChartState::HorizontalAxisLabels) && hasValueAxis)
            horizontal = {valueTexts, true, int(valueTexts.size()) - 1};
        if ((m_chartFlags & ChartState::VerticalAxisLabels) && hasCategories)
            vertical = {categoryTexts, false, int(categoryTexts.size())};
    } else if (m_chartType == ChartState::Column || m_chartType == ChartState::Line) {
        if ((m_chartFlags & ChartState::HorizontalAxisLabels) && hasCategories)
            horizontal = {categoryTexts, false, int(categoryTexts.size())};
        if ((m_chartFlags & ChartState::VerticalAxisLabels) && hasValueAxis)
            vertical = {valueTexts, true, int(valueTexts.size()) - 1};
    }

    // The parts are painted in the order they are added: axis, labels, then series.
    m_parts.clear();
    if (m_chartType != ChartState::Pie)
        buildLabels(plot, horizontal, vertical);
    buildSeries(plot);
    applyEffectsToParts();
    rebuildPath(false);
    update();
    m_rebuilding = false;
    return true;
}

void ChartItem::buildLabels(QRectF &plot, const Labels &horizontal, const Labels &vertical)
{
    const QPointF factors = scale();
    const double gap = penWidth() + 2.0;
    // Ticks and gaps are in display units, so the tick length grows with the smaller scale factor.
    const double tick = 2.0 * std::min(factors.x(), factors.y());
    const bool hasLabels = !horizontal.texts.isEmpty() || !vertical.texts.isEmpty();
    // A font with no point size is taken as 12 points.
    double pointSize = m_font.pointSizeF() > 0 ? m_font.pointSizeF() : 12.0;
    if (hasLabels) {
        // The widest labels are chosen once, at the starting size, and only remeasured at each
        // size tried.
        const QString widestHorizontal
            = widestLabel(LayoutFont(glyphFont(m_font, pointSize)), horizontal.texts);
        const QString widestVertical
            = widestLabel(LayoutFont(glyphFont(m_font, pointSize)), vertical.texts);
        const auto measure = [&](double size) {
            const LayoutFont layout(glyphFont(m_font, size));
            ChartFontFit::Metrics metrics;
            metrics.lineHeight = layout.height();
            metrics.bottomMargin = horizontal.texts.isEmpty()
                                       ? 0.0
                                       : layout.inkRect(widestHorizontal).width() + tick + gap;
            metrics.leftMargin = vertical.texts.isEmpty()
                                     ? 0.0
                                     : tick + gap + layout.inkRect(widestVertical).width();
            return metrics;
        };
        // Shrinks the font until the labels fit the plot, from the current size down to
        // ChartFontFit::smallestPointSize.
        pointSize = ChartFontFit::fittedPointSize(pointSize, plot.size(), horizontal.intervals,
                                                  vertical.intervals, measure);
        const ChartFontFit::Metrics metrics = measure(pointSize);
        // The plot gives up the left margin and the bottom margin the fitted labels need.
        plot.setLeft(plot.left() + metrics.leftMargin);
        plot.setHeight(plot.height() - metrics.bottomMargin);
        const double halfLine = metrics.lineHeight / 2;
        // Half a line of room is kept above the top label and to the right of the last one, so
        // neither is cut off at the frame.
        if (plot.y() < halfLine)
            plot.setTop(halfLine);
        if (plot.right() > frameWidth * factors.x() - halfLine)
            plot.setRight(frameWidth * factors.x() - halfLine);
    }
    if (m_chartType == ChartState::Pie)
        return;

    // The axis is an L: from the bottom right to the bottom left, then up to the top left.
    Part axis{QPainterPath(), QBrush(Qt::NoBrush), pen()};
    axis.path.moveTo(plot.right(), plot.bottom());
    axis.path.lineTo(plot.left(), plot.bottom());
    axis.path.lineTo(plot.left(), plot.top());
    if (!hasLabels) {
        m_parts.append(axis);
        return;
    }
    Part labels{QPainterPath(), QBrush(Qt::SolidPattern), QPen(Qt::SolidLine)};
    labels.path.setFillRule(Qt::WindingFill);
    const LayoutFont layout(glyphFont(m_font, pointSize));
    const double ascent = layout.ascent();
    const double lineHeight = layout.height();
    // Ticks stick out on both sides of the axis line, and they go into the axis part.
    const auto horizontalTick = [&](double x) {
        axis.path.moveTo(x, plot.bottom() - tick);
        axis.path.lineTo(x, plot.bottom() + tick);
    };
    const auto verticalTick = [&](double y) {
        axis.path.moveTo(plot.left() - tick, y);
        axis.path.lineTo(plot.left() + tick, y);
    };
    // Labels along the bottom are turned to read upwards, their end a gap below the tick.
    const auto uprightLabel = [&](const QString &text, double x) {
        const double right = layout.inkRect(text).right();
        // The transform maps text (x, y) to (x0 + y, y0 - x), so the text reads upwards. The ink's
        // right end lands a gap below the tick.
        layout.appendOutline(labels.path, text,
                             QTransform(0, -1, 1, 0, x, plot.bottom() + tick + gap + right));
    };
    const auto leftLabel = [&](const QString &text, double baseline) {
        const double right = layout.inkRect(text).right();
        // The ink's right end lands a gap left of the tick.
        layout.appendOutline(labels.path, text,
                             QTransform::fromTranslate(plot.left() - tick - gap - right, baseline));
    };

    if (horizontal.intervals > 0) {
        const double step = plot.width() / horizontal.intervals;
        if (horizontal.values) {
            // Value labels sit on their ticks. Shifting by half the ascent centres the turned
            // glyphs on the tick.
            for (int k = 0; k < horizontal.texts.size(); ++k) {
                const double x = plot.left() + k * step;
                horizontalTick(x);
                uprightLabel(horizontal.texts.at(k), x + ascent / 2);
            }
        } else {
            // Categories get a tick at the left end and one after each slot. Each label is centred
            // in its slot, at x - step / 2 plus half the ascent.
            horizontalTick(plot.left());
            for (int i = 0; i < horizontal.texts.size(); ++i) {
                const double x = plot.left() + (i + 1) * step;
                horizontalTick(x);
                uprightLabel(horizontal.texts.at(i), x + (ascent - step) / 2);
            }
        }
    }
    if (vertical.intervals > 0) {
        const double step = plot.height() / vertical.intervals;
        if (vertical.values) {
            for (int k = 0; k < vertical.texts.size(); ++k) {
                const double y = plot.bottom() - k * step;
                verticalTick(y);
                // Value labels sit on their ticks, with the baseline half the ascent below them.
                leftLabel(vertical.texts.at(k), y + ascent / 2);
            }
        } else {
            verticalTick(plot.bottom());
            for (int i = 0; i < vertical.texts.size(); ++i) {
                const double y = plot.bottom() - (i + 1) * step;
                verticalTick(y);
                // The category's line box is centred in its slot, and adding the ascent turns its
                // top into a baseline.
                leftLabel(vertical.texts.at(i), y + (step - lineHeight) / 2 + ascent);
            }
        }
    }
    m_parts.append(axis);
    m_parts.append(labels);
}

void ChartItem::buildSeries(const QRectF &plot)
{
    // Nothing is drawn without values and a range that is not empty, or, for a pie, without a
    // positive total.
    if (!ChartAxis::drawsSeries(m_chartType, m_range, m_pieTotal))
        return;
    const double span = m_range.maximum - m_range.minimum;
    const auto count = double(m_values.size());
    const auto value = [](double stored) {
        return ChartAxis::chartValue(stored);
    };
    switch (m_chartType) {
    case ChartState::Bar: {
        // Each category gets a slot, split evenly among the series. Each bar takes 0.72 of its
        // share. With 4 categories in 200 units and 2 series, slot is 50, share 25 and thickness
        // 18, and series 0 sits 4.5 to 22.5 above the slot's bottom.
        const double slot = plot.height() / m_range.maxCount;
        const double thickness = 0.9 * slot / count * 0.8;
        const double xs = plot.width() / span;
        for (int i = 0; i < m_values.size(); ++i) {
            Part part{QPainterPath(), QBrush(texture(i)), pen()};
            for (int j = 0; j < m_values.at(i).size(); ++j) {
                // Series 0 sits lowest in each slot, and later series stack upwards.
                const double y = plot.bottom() - ((i + 0.9) * slot / count + j * slot);
                part.path.addRect(plot.x(), y, (value(m_values[i][j]) - m_range.minimum) * xs,
                                  thickness);
            }
            m_parts.append(part);
        }
        break;
    }
    case ChartState::Column: {
        const double slot = plot.width() / m_range.maxCount;
        const double thickness = 0.9 * slot / count * 0.8;
        const double ys = plot.height() / span;
        for (int i = 0; i < m_values.size(); ++i) {
            Part part{QPainterPath(), QBrush(texture(i)), pen()};
            for (int j = 0; j < m_values.at(i).size(); ++j) {
                const double height = (value(m_values[i][j]) - m_range.minimum) * ys;
                // Columns mirror the bars: series 0 starts a tenth of its share in from the slot's
                // left edge, and height grows from the plot's bottom.
                part.path.addRect(plot.x() + (i + 0.1) * slot / count + j * slot,
                                  plot.bottom() - height, thickness, height);
            }
            m_parts.append(part);
        }
        break;
    }
    case ChartState::Line: {
        // Points sit at the centre of each category slot.
        const double step = plot.width() / m_range.maxCount;
        const double ys = plot.height() / span;
        const bool withMarkers = m_chartFlags & ChartState::TexturesAndMarkers;
        Part markerPart{QPainterPath(), QBrush(Qt::SolidPattern), QPen(Qt::SolidLine)};
        markerPart.path.setFillRule(Qt::WindingFill);
        const QPointF factors = scale();
        const double markerSize = 2.0 * std::min(factors.x(), factors.y());
        for (int i = 0; i < m_values.size(); ++i) {
            const QList<double> &series = m_values.at(i);
            // A series with fewer than two values draws neither a line nor markers.
            if (series.size() < 2)
                continue;
            Part part{QPainterPath(), QBrush(Qt::NoBrush), pen()};
            for (int j = 0; j < series.size(); ++j) {
                const QPointF point(plot.x() + step / 2 + j * step,
                                    plot.bottom() - (value(series[j]) - m_range.minimum) * ys);
                if (j == 0)
                    part.path.moveTo(point);
                else
                    part.path.lineTo(point);
                if (withMarkers) {
                    // Markers span the square from -1 to 1, so scaling by markerSize makes each
                    // one 2 x markerSize across, centred on the point.
                    const QTransform placement = QTransform::fromTranslate(point.x(), point.y())
                                                     .scale(markerSize, markerSize);
                    markerPart.path.addPath(placement.map(marker(i)));
                }
            }
            m_parts.append(part);
        }
        // All markers go into one solid part added after the lines, so they paint on top of them.
        if (withMarkers)
            m_parts.append(markerPart);
        break;
    }
    case ChartState::Pie: {
        if (m_values.isEmpty())
            break;
        // Slices follow one another from 0 degrees, each sweep in proportion to its value. The
        // values 1, 1 and 2 give sweeps of 90, 90 and 180 degrees, and a value that is not finite
        // counts as 0 and sweeps nothing.
        double start = 0.0;
        const QList<double> &series = m_values.first();
        for (int j = 0; j < series.size(); ++j) {
            const double sweep = 360.0 * value(series[j]) / m_pieTotal;
            Part part{QPainterPath(), QBrush(texture(j)), pen()};
            part.path.moveTo(plot.center());
            part.path.arcTo(plot, start, sweep);
            part.path.closeSubpath();
            m_parts.append(part);
            start += sweep;
        }
        break;
    }
    }
}

void ChartItem::applyEffectsToParts()
{
    const quint16 partEffects
        = effects() & (MirrorHorizontally | MirrorVertically | Perspective | Arch | Deform);
    const QPointF factors = scale();
    if (!partEffects || !(factors.x() > 0.0) || !(factors.y() > 0.0))
        return;
    // The parts are laid out in display units; the effects measure the frame in item units, so
    // the parts go there and back to bend exactly as the frame does.
    const QTransform toItem = QTransform::fromScale(1.0 / factors.x(), 1.0 / factors.y());
    const QTransform toDisplay = QTransform::fromScale(factors.x(), factors.y());
    QList<QPainterPath> paths;
    paths.reserve(m_parts.size());
    for (const Part &part : std::as_const(m_parts))
        paths.append(toItem.map(part.path));
    paths = PathEffects::applyEffectsAlong(framePath(), paths, partEffects, effectParameters());
    // Each bent path goes back into the part at the same index, which keeps its brush and pen.
    for (qsizetype index = 0; index < m_parts.size(); ++index)
        m_parts[index].path = toDisplay.map(paths.at(index));
}

void ChartItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    setupPen(painter);
    painter->setBrush(brush());
    // The frame is drawn first, with the item's own pen and brush and in item units.
    paintPath(painter, currentPath());
    painter->save();
    const QPointF factors = scale();
    if (factors.x() != 0.0 && factors.y() != 0.0)
        painter->scale(1.0 / factors.x(), 1.0 / factors.y());
    for (const Part &part : std::as_const(m_parts)) {
        QPen partPen = part.pen;
        // Away from output mode, part pens thinner than 2 are drawn at width 0, Qt's one-pixel
        // cosmetic pen.
        if (!isOutputMode() && partPen.widthF() > 0.0 && partPen.widthF() < 2.0)
            partPen.setWidthF(0.0);
        // Texture patterns are always drawn in black.
        if (part.brush.style() != Qt::SolidPattern && part.brush.style() != Qt::NoBrush)
            painter->setBrush(QBrush(Qt::black, part.brush.style()));
        else
            painter->setBrush(part.brush);
        painter->setPen(partPen);
        painter->drawPath(part.path);
    }
    painter->restore();
    paintHighlight(painter);
}

ChartRecord ChartItem::record() const
{
    // A record of unknown type is written back as read, apart from the flags, font, names and
    // labels, so data the chart cannot draw survives a save.
    if (m_unknownRecord) {
        ChartRecord kept = *m_unknownRecord;
        kept.flags = m_chartFlags;
        kept.font = m_font;
        kept.seriesNames = m_seriesNames;
        kept.categoryLabels = m_categoryLabels;
        return kept;
    }
    ChartRecord record;
    record.type = m_chartType;
    record.flags = m_chartFlags;
    record.font = m_font;
    record.values = m_values;
    record.seriesNames = m_seriesNames;
    record.categoryLabels = m_categoryLabels;
    // Legend geometry is recorded only when there is a legend; absent children are stored with
    // empty text.
    if (m_legend) {
        record.legendOrigin = m_legend->strokeOrigin();
        record.legendSize = m_legend->size();
    }
    const auto childRecord = [](const TextItem4 *text) {
        ChartRecord::Child stored;
        if (text) {
            stored.text = text->text();
            stored.strokeOrigin = text->strokeOrigin();
            stored.size = text->size();
        }
        return stored;
    };
    record.title = childRecord(m_title);
    record.xAxisTitle = childRecord(m_xAxisTitle);
    record.yAxisTitle = childRecord(m_yAxisTitle);
    return record;
}

void ChartItem::write(QDataStream &stream) const
{
    PathItem::write(stream);
    // Writing always uses childGeometryVersion, so the child positions and sizes are saved.
    record().write(stream, ChartRecord::childGeometryVersion);
}

void ChartItem::applyRecordChild(TextItem4 *text, const ChartRecord::Child &stored)
{
    if (!text)
        return;
    text->setStrokeOrigin(stored.strokeOrigin);
    // A stored size that is missing or empty leaves the child at its current size.
    if (stored.size.isValid() && !stored.size.isEmpty())
        text->setSize(stored.size);
}

bool ChartItem::readBody(QDataStream &stream, uint version)
{
    if (!PathItem::readBody(stream, version))
        return false;
    // Unknown versions fail before the record is read.
    if (!ChartRecord::isKnownVersion(qint32(version)))
        return false;
    ChartRecord stored;
    if (!stored.read(stream, qint32(version)))
        return false;
    applyRecord(stored, qint32(version) >= ChartRecord::childGeometryVersion);
    return true;
}

void ChartItem::applyRecord(const ChartRecord &stored, bool withChildGeometry)
{
    // The flags go in first, because setChartData computes the range from them.
    m_chartFlags = stored.flags;
    setChartData(stored.type, stored.values, stored.seriesNames, stored.categoryLabels);
    // For an unknown type, setChartData left the type and range untouched. The record is kept for
    // writing, and the values are cleared.
    if (!ChartState::isKnownType(stored.type)) {
        m_unknownRecord = stored;
        m_values.clear();
    }
    setFont(stored.font);
    updateLegend(m_chartFlags);
    if (withChildGeometry)
        applyRecordChild(m_legend, {QString(), stored.legendOrigin, stored.legendSize});
    setOutputMode(false);
    rebuild();
    // Each title is created and placed first, and the stored geometry then overrides that
    // placement.
    setTitle(stored.title.text);
    if (withChildGeometry)
        applyRecordChild(m_title, stored.title);
    setXAxisTitle(stored.xAxisTitle.text);
    if (withChildGeometry)
        applyRecordChild(m_xAxisTitle, stored.xAxisTitle);
    setYAxisTitle(stored.yAxisTitle.text);
    if (withChildGeometry)
        applyRecordChild(m_yAxisTitle, stored.yAxisTitle);
}

CanvasItem *ChartItem::clone(Layer *target) const
{
    auto *copy = new ChartItem(target);
    // Flags before data, as in applyRecord.
    copy->m_chartFlags = m_chartFlags;
    copy->setChartData(m_chartType, m_values, m_seriesNames, m_categoryLabels);
    copy->m_unknownRecord = m_unknownRecord;
    copy->setFont(font());
    copy->updateLegend(m_chartFlags);
    copy->copyFrom(*this);
    for (int role = TextItem4::TitleRole; role <= TextItem4::LegendRole; ++role) {
        const TextItem4 *source = child(role);
        // A child the source lacks is removed from the copy, such as a legend that updateLegend
        // made from the flags.
        if (!source) {
            if (copy->child(role))
                copy->attach(nullptr, role);
            continue;
        }
        TextItem4 *made = source->cloneFor(target, copy);
        // attach places the clone, and the source's position and size are then copied over that
        // placement.
        copy->attach(made, role);
        SnapSuspension suspension(copy->canvasScene());
        made->setPosition(source->position());
        made->setSize(source->size());
    }
    copy->setOutputMode(false);
    copy->rebuild();
    return copy;
}

void ChartItem::setScale(const QPointF &factors)
{
    const QPointF current = scale();
    if (std::abs(factors.x() - current.x()) <= sizeTolerance
        && std::abs(factors.y() - current.y()) <= sizeTolerance)
        return;
    PathItem::setScale(factors);
    // The legend rebuilds first, so the chart's rebuild cuts the plot around its new bounds.
    if (m_legend)
        m_legend->rebuild();
    rebuild();
}

void ChartItem::setSize(const QSizeF &wanted)
{
    const QSizeF current = size();
    const auto same = [](double a, double b) {
        return std::abs(a - b) <= sizeTolerance * std::max(std::abs(a), std::abs(b));
    };
    if (same(wanted.width(), current.width()) && same(wanted.height(), current.height()))
        return;
    // Each side is kept at least smallestSize; a width of 0 becomes smallestSize.
    PathItem::setSize(
        QSizeF(std::max(wanted.width(), smallestSize), std::max(wanted.height(), smallestSize)));
    rebuild();
}

void ChartItem::setOutputMode(bool on)
{
    PathItem::setOutputMode(on);
    // The children follow the chart's output mode, which also decides their thin-pen drawing.
    for (int role = TextItem4::TitleRole; role <= TextItem4::LegendRole; ++role) {
        if (TextItem4 *text = child(role))
            text->setOutputMode(on);
    }
}

void ChartItem::setLayer(int layerId, double layerZ)
{
    PathItem::setLayer(layerId, layerZ);
    for (int role = TextItem4::TitleRole; role <= TextItem4::LegendRole; ++role) {
        if (TextItem4 *text = child(role))
            text->setLayer(layerId, layerZ);
    }
}

void ChartItem::setFont(const QFont &font)
{
    m_font = font;
    // The children take the chart font, and the labels are rebuilt at its size.
    for (int role : {int(TextItem4::LegendRole), int(TextItem4::TitleRole),
                     int(TextItem4::XAxisTitleRole), int(TextItem4::YAxisTitleRole)}) {
        if (TextItem4 *text = child(role))
            text->setFont(font);
    }
    rebuild();
    rebuildPath(false);
}

// Ignored: the series take their brushes from texture() and the parts.
void ChartItem::setBrushStyle(int) {}

void ChartItem::setEffects(quint16 code)
{
    // The Shadow effect is always dropped from the code before it is stored.
    PathItem::setEffects(code & ~quint16(Shadow));
    rebuild();
}

QVariant ChartItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // A child leaving the chart has its pointer cleared before anything can use it, and the plot
    // is rebuilt without it.
    if (change == ItemChildRemovedChange) {
        auto *removed = value.value<QGraphicsItem *>();
        bool forgotten = false;
        for (int role = TextItem4::TitleRole; role <= TextItem4::LegendRole; ++role) {
            if (removed && child(role) == removed) {
                setChild(role, nullptr);
                forgotten = true;
            }
        }
        if (forgotten)
            rebuild();
    }
    const QVariant result = PathItem::itemChange(change, value);
    // When the chart becomes selected, its children are deselected, so the chart and a child are
    // never left selected together.
    if (change == ItemSelectedHasChanged && value.toBool()) {
        for (QGraphicsItem *item : childItems()) {
            if (item->isSelected())
                item->setSelected(false);
        }
    }
    return result;
}
