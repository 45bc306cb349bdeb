/*
 * Tests the chart canvas item through its public surface. A chart is built from a ChartState and
 * checked against the drawn parts it produces, its axis range, its title, axis-title and legend
 * children, its record bytes, its cloning and its painting. The chart-building helpers set every
 * field at once, so each test starts from a fully laid-out chart. The undo tests use a real Scene
 * and its history, because deleting a child has to go through the scene to be undoable.
 */
#include "tests/support/itemrecordbytes.h"

#include "document/displaysettings.h"
#include "document/scene.h"
#include "document/undo/history.h"
#include "items/chart/chartitem.h"
#include "items/chart/legend.h"
#include "items/chart/textitem3.h"

#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTest>

#include <limits>
#include <memory>

// Registers PathEffectParameters as a metatype so it can be a QTest data column and be fetched
// with QFETCH.
Q_DECLARE_METATYPE(PathEffectParameters)

namespace {

// The stream version poster files are written with.
constexpr QDataStream::Version streamVersion = QDataStream::Qt_4_7;

using Values = QList<QList<double>>;

// Builds a state with a fixed 72 pt Arial font, so that the font sizes derived for children in
// childrenFollowTheState are predictable.
ChartState stateOf(qint32 type, const Values &values, quint32 flags = 0)
{
    ChartState state;
    state.type = type;
    state.flags = flags;
    state.font = QFont(QStringLiteral("Arial"), 72);
    state.values = values;
    return state;
}

// Passing AllChartFields applies every field of the state, so the returned chart is fully laid out
// with no parent item.
std::unique_ptr<ChartItem> chartOf(const ChartState &state)
{
    auto chart = std::make_unique<ChartItem>(nullptr);
    chart->setChartState(state, ChartState::AllChartFields);
    return chart;
}

// Without labels or children the axis part comes first and runs along the plot's bottom and
// left edges, so its bounds are the plot.
QRectF plotOf(const ChartItem &chart)
{
    return chart.parts().first().path.boundingRect();
}

// Writes only the chart record, at the child-geometry version, without the item data that comes
// before it. unknownTypeKeepsItsData relies on this to find where the record starts inside a whole
// item's bytes.
QByteArray recordBytes(const ChartRecord &record)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(streamVersion);
    record.write(stream, ChartRecord::childGeometryVersion);
    return bytes;
}

} // namespace

class tst_ChartItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void axisRange_data();
    void axisRange();
    void seriesGeometry_data();
    void seriesGeometry();
    void effectsBendTheParts_data();
    void effectsBendTheParts();
    void perspectiveMovesPartsWithTheFrame();
    void noSeriesWithoutScale_data();
    void noSeriesWithoutScale();
    void labelsAndMarkers();
    void childrenFollowTheState();
    void deletedChildIsForgotten();
    void deletingAChildUndoes_data();
    void deletingAChildUndoes();
    void recordRoundTrip();
    void unknownTypeKeepsItsData();
    void cloneKeepsChildren();
    void paintsOnScreenAndInOutput_data();
    void paintsOnScreenAndInOutput();
};

void tst_ChartItem::axisRange_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");

    // The expected ranges are what the chart must report, not a formula. Values of 5 to 95 lie far
    // from zero, so the axis starts at 0. Values of 80 to 100 keep a floor of 80 unless flag 0x02
    // asks for zero to be included. Either way the top becomes 110.
    QTest::newRow("far above zero starts at 0") << Values{{5, 50, 95}} << 0u << 0.0 << 110.0;
    QTest::newRow("close range keeps its floor") << Values{{80, 90, 100}} << 0u << 80.0 << 110.0;
    QTest::newRow("flag includes zero") << Values{{80, 90, 100}} << 0x02u << 0.0 << 110.0;
    // Negative values across two series span -37 to -5, and the axis must come out as -38 to -5.5.
    QTest::newRow("negative values") << Values{{-37, -5}, {-10}} << 0u << -38.0 << -5.5;
    // Infinity and NaN must count as 0, so the range is the same as for the values 0, 10 and 0: 0
    // to 11.
    QTest::newRow("hostile values count as 0")
        << Values{{std::numeric_limits<double>::infinity(), 10,
                   std::numeric_limits<double>::quiet_NaN()}}
        << 0u << 0.0 << 11.0;
}

void tst_ChartItem::axisRange()
{
    QFETCH(Values, values);
    QFETCH(quint32, flags);
    const auto chart = chartOf(stateOf(ChartState::Column, values, flags));
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QCOMPARE(chart->axisMinimum(), minimum);
    QCOMPARE(chart->axisMaximum(), maximum);
}

void tst_ChartItem::seriesGeometry_data()
{
    QTest::addColumn<qint32>("type");
    QTest::addColumn<double>("fraction");

    // Values 80 to 100 on an axis from 80 to 110: the 100 reaches two thirds of the plot.
    QTest::newRow("bar") << qint32(ChartState::Bar) << 2.0 / 3.0;
    QTest::newRow("column") << qint32(ChartState::Column) << 2.0 / 3.0;
}

// Each case has one series and so two parts: the axis, then the series. A bar grows rightwards
// from the plot's left edge and a column grows upwards from its bottom edge. In each case its
// length is the fraction of the plot given in the data.
void tst_ChartItem::seriesGeometry()
{
    QFETCH(qint32, type);
    QFETCH(double, fraction);
    const auto chart = chartOf(stateOf(type, {{80, 100}}));
    QCOMPARE(chart->parts().size(), 2);
    const QRectF plot = plotOf(*chart);
    const QRectF series = chart->parts().at(1).path.boundingRect();
    if (type == ChartState::Bar) {
        QVERIFY(qAbs(series.left() - plot.left()) < 1e-9);
        QVERIFY(qAbs(series.width() - fraction * plot.width()) < 1e-9);
    } else {
        QVERIFY(qAbs(series.bottom() - plot.bottom()) < 1e-9);
        QVERIFY(qAbs(series.height() - fraction * plot.height()) < 1e-9);
    }
    // The first series is expected to be filled with texture 0.
    QCOMPARE(chart->parts().at(1).brush.style(), ChartItem::texture(0));

    // Mirrored, the series turns about the frame's centre with the frame.
    chart->setEffects(PathItem::MirrorHorizontally | PathItem::MirrorVertically);
    const QRectF mirrored = chart->parts().at(1).path.boundingRect();
    // Mirroring in both directions maps x to frameWidth - x and y to frameHeight - y. So the
    // series' left edge becomes its right edge and its bottom becomes its top.
    QVERIFY(qAbs(mirrored.right() - (ChartItem::frameWidth - series.left())) < 1e-9);
    QVERIFY(qAbs(mirrored.top() - (ChartItem::frameHeight - series.bottom())) < 1e-9);
}

void tst_ChartItem::effectsBendTheParts_data()
{
    QTest::addColumn<quint16>("effects");
    QTest::addColumn<PathEffectParameters>("parameters");
    QTest::addColumn<bool>("bent");

    // Every point here lies within the unit frame, which the data comment says leaves perspective
    // and arch without effect.
    PathEffectParameters inside;
    inside.perspectivePoint = QPointF(0.5, 0.5);
    inside.archCentre = QPointF(0.2, 0.8);
    // The perspective point lies to the right of the frame and the arch centre lies below it; the
    // deform circle, centred at 50,50 with radius 60, is also set.
    PathEffectParameters outside;
    outside.perspectivePoint = QPointF(1.5, 0.5);
    outside.archCentre = QPointF(0.5, 2.0);
    outside.deformStrength = 0.05;
    outside.deformCentre = QPointF(50, 50);
    outside.deformRadius = 60;

    // Parameters within the frame leave perspective and arch without effect, on parts too.
    QTest::newRow("perspective inside") << quint16(PathItem::Perspective) << inside << false;
    QTest::newRow("arch inside") << quint16(PathItem::Arch) << inside << false;
    QTest::newRow("perspective") << quint16(PathItem::Perspective) << outside << true;
    QTest::newRow("arch") << quint16(PathItem::Arch) << outside << true;
    QTest::newRow("deform") << quint16(PathItem::Deform) << outside << true;
    QTest::newRow("arch after perspective")
        << quint16(PathItem::Arch | PathItem::Perspective) << outside << true;
}

void tst_ChartItem::effectsBendTheParts()
{
    QFETCH(quint16, effects);
    QFETCH(PathEffectParameters, parameters);
    QFETCH(bool, bent);
    // Axis labels are switched on so that the labels part is bent too. This makes the parts axis,
    // labels, then one part per series.
    const quint32 flags = ChartState::HorizontalAxisLabels | ChartState::VerticalAxisLabels;
    // An unbent twin built from the same state gives each part's path for comparison.
    const auto plain = chartOf(stateOf(ChartState::Column, {{80, 100}, {90, 95}}, flags));
    const auto chart = chartOf(stateOf(ChartState::Column, {{80, 100}, {90, 95}}, flags));
    chart->setPerspectivePoint(parameters.perspectivePoint);
    chart->setArchCentre(parameters.archCentre);
    chart->setDeform(parameters.deformStrength, parameters.deformOffset, parameters.deformCentre,
                     parameters.deformRadius);
    chart->setEffects(effects);

    // Effects must bend the parts in place and never add or drop a part. Each path has to differ
    // from its twin exactly when the row expects bending.
    QCOMPARE(chart->parts().size(), plain->parts().size());
    for (qsizetype index = 0; index < chart->parts().size(); ++index) {
        const QPainterPath &path = chart->parts().at(index).path;
        QCOMPARE(path == plain->parts().at(index).path, !bent);
    }
    // A column is drawn as a rectangle only while the chart is not bent.
    const QPainterPath column = chart->parts().at(2).path;
    QPainterPath rectangles;
    // QPainterPath::addRect writes five elements: a move and four lines. Elements 0 and 2 of each
    // group are opposite corners. Rebuilding rectangles from them matches the column path only if
    // each column is still an axis-aligned rectangle.
    for (int element = 0; element + 4 < column.elementCount(); element += 5) {
        const QPointF corner = column.elementAt(element);
        const QPointF opposite = column.elementAt(element + 2);
        rectangles.addRect(QRectF(corner, opposite));
    }
    QCOMPARE(column == rectangles, !bent);
}

// Checks every element of every part against the formula from the comment below, both at the unit
// scale and at a scale of 0.5 by 2.
void tst_ChartItem::perspectiveMovesPartsWithTheFrame()
{
    // Perspective towards a point half a frame above the top: every point keeps its height and
    // its distance from the centre line shrinks by (y + h / 2) / h, at scale 1 and at any other.
    for (const QPointF factors : {QPointF(1, 1), QPointF(0.5, 2)}) {
        const auto plain = chartOf(stateOf(ChartState::Bar, {{80, 100}}));
        const auto chart = chartOf(stateOf(ChartState::Bar, {{80, 100}}));
        plain->setScale(factors);
        chart->setScale(factors);
        chart->setPerspectivePoint(QPointF(0.5, -0.5));
        chart->setEffects(PathItem::Perspective);
        const double width = ChartItem::frameWidth;
        const double height = ChartItem::frameHeight;
        for (qsizetype index = 0; index < chart->parts().size(); ++index) {
            const QPainterPath &before = plain->parts().at(index).path;
            const QPainterPath &after = chart->parts().at(index).path;
            QCOMPARE(after.elementCount(), before.elementCount());
            for (int element = 0; element < before.elementCount(); ++element) {
                // Dividing by the scale factors brings the point back to frame units, where the
                // formula applies.
                const double x = before.elementAt(element).x / factors.x();
                const double y = before.elementAt(element).y / factors.y();
                // With the perspective point at y = -h/2, the top edge (y = 0) shrinks towards the
                // centre by 0.5 and the bottom edge (y = h) widens by 1.5. A point at x = 0, y = h
                // ends at w/2 - 0.75 w = -w/4.
                const double expectedX = width / 2 + (x - width / 2) * (y + height / 2) / height;
                QVERIFY(qAbs(after.elementAt(element).x - expectedX * factors.x()) < 1e-9);
                QVERIFY(qAbs(after.elementAt(element).y - y * factors.y()) < 1e-9);
            }
        }
    }
}

// Cases with nothing to scale must produce no series part, and never a path with non-finite
// bounds.
void tst_ChartItem::noSeriesWithoutScale_data()
{
    QTest::addColumn<qint32>("type");
    QTest::addColumn<Values>("values");
    QTest::addColumn<int>("parts");

    // Bar and column charts keep their axis part even when they have no series, so one part
    // remains.
    QTest::newRow("empty bars") << qint32(ChartState::Bar) << Values{} << 1;
    QTest::newRow("all zero columns") << qint32(ChartState::Column) << Values{{0, 0}} << 1;
    // Pies have no axis. The values 2 and -2 sum to zero and an infinite value leaves no usable
    // total, so both give no parts. Values 1, 2 and 1 give one slice each.
    QTest::newRow("zero pie total") << qint32(ChartState::Pie) << Values{{2, -2}} << 0;
    QTest::newRow("pie of infinities")
        << qint32(ChartState::Pie) << Values{{std::numeric_limits<double>::infinity()}} << 0;
    QTest::newRow("one-point line") << qint32(ChartState::Line) << Values{{4}} << 1;
    QTest::newRow("pie slices") << qint32(ChartState::Pie) << Values{{1, 2, 1}} << 3;
}

void tst_ChartItem::noSeriesWithoutScale()
{
    QFETCH(qint32, type);
    QFETCH(Values, values);
    const auto chart = chartOf(stateOf(type, values));
    QFETCH(int, parts);
    QCOMPARE(chart->parts().size(), parts);
    // Every part that remains must have finite bounds, so the degenerate inputs cannot leak
    // infinity or NaN into a path.
    for (const ChartItem::Part &part : chart->parts()) {
        const QRectF bounds = part.path.boundingRect();
        QVERIFY(std::isfinite(bounds.width()) && std::isfinite(bounds.height()));
    }
}

void tst_ChartItem::labelsAndMarkers()
{
    const quint32 flags = ChartState::TexturesAndMarkers | ChartState::HorizontalAxisLabels
                          | ChartState::VerticalAxisLabels;
    // Two line series with textures, markers and both axis labels are expected to give five parts,
    // in the order the next comment gives.
    const auto chart = chartOf(stateOf(ChartState::Line, {{1, 2, 3}, {3, 2, 1}}, flags));
    // Axis, labels, two lines and the markers.
    QCOMPARE(chart->parts().size(), 5);
    const QRectF frame(0, 0, ChartItem::frameWidth, ChartItem::frameHeight);
    const QRectF labels = chart->parts().at(1).path.boundingRect();
    QVERIFY(!labels.isEmpty());
    QVERIFY(frame.contains(labels));
    // The plot makes room for the labels on the left and below.
    const QRectF plot = plotOf(*chart);
    // A margin of 5 units is used so that an offset of just a rounding error does not count as
    // room made for the labels.
    QVERIFY(plot.left() > 5.0);
    QVERIFY(plot.bottom() < frame.bottom() - 5.0);
    // The markers part comes last and is solid-filled.
    QCOMPARE(chart->parts().last().brush.style(), Qt::SolidPattern);
}

void tst_ChartItem::childrenFollowTheState()
{
    ChartState state = stateOf(ChartState::Bar, {{1, 2}}, ChartState::ShowLegend);
    // A series with an empty name gets a legend entry with a made-up name.
    state.seriesNames = {QString()};
    state.title = QStringLiteral("Sales");
    state.yAxisTitle = QStringLiteral("Units");
    const auto chart = chartOf(state);
    QVERIFY(chart->titleItem());
    QVERIFY(!chart->xAxisTitleItem());
    // The y-axis title is turned a quarter turn by having its rotation set to 270 degrees. No
    // x-axis title is created because that text is empty.
    QCOMPARE(chart->yAxisTitleItem()->rotation(), 270.0);
    QCOMPARE(chart->legend()->text(), QStringLiteral("Series 1"));
    // A 72 pt chart font gives the title 24 pt and the other texts 18 pt.
    QCOMPARE(chart->titleItem()->TextItem::font().pointSizeF(), 24.0);
    QCOMPARE(chart->legend()->TextItem::font().pointSizeF(), 18.0);
    // The unqualified font() call is expected to give the chart's 72 pt, whereas the qualified
    // TextItem::font() above gives the child's own smaller size.
    QCOMPARE(chart->titleItem()->font().pointSizeF(), 72.0);
    // The plot lies below the title.
    const QRectF title = chart->titleItem()->mapRectToParent(chart->titleItem()->boundingRect());
    QVERIFY(plotOf(*chart).top() >= title.bottom());

    // Only the title and flag fields are applied. Clearing the flags removes the legend and the
    // empty title removes the title item, while the y-axis title set earlier survives because its
    // field is not in the mask.
    ChartState changed = state;
    changed.title.clear();
    changed.flags = 0;
    chart->setChartState(changed, ChartState::TitleField | ChartState::ChartFlagsField);
    QVERIFY(!chart->titleItem());
    QVERIFY(!chart->legend());
    ChartState back;
    chart->getChartState(back);
    QCOMPARE(back.yAxisTitle, QStringLiteral("Units"));
    QCOMPARE(back.title, QString());
}

void tst_ChartItem::deletedChildIsForgotten()
{
    ChartState state = stateOf(ChartState::Bar, {{1, 2}});
    state.title = QStringLiteral("Sales");
    const auto chart = chartOf(state);
    // Deleting the child directly, outside the scene, must clear the chart's reference to it so
    // that titleItem() does not return a dangling pointer.
    delete chart->titleItem();
    QVERIFY(!chart->titleItem());
    QVERIFY(chart->childItems().isEmpty());
}

void tst_ChartItem::deletingAChildUndoes_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("byEditing");

    QTest::newRow("title") << int(TextItem4::TitleRole) << false;
    QTest::newRow("x-axis title") << int(TextItem4::XAxisTitleRole) << false;
    QTest::newRow("y-axis title") << int(TextItem4::YAxisTitleRole) << false;
    QTest::newRow("legend") << int(TextItem4::LegendRole) << false;
    QTest::newRow("title emptied by editing") << int(TextItem4::TitleRole) << true;
}

// Deleting a child (a title, an axis title or the legend) must be a single undoable step. Undoing
// must restore the same object at its moved position, together with the whole record and every
// part path. Redoing must remove it again.
void tst_ChartItem::deletingAChildUndoes()
{
    QFETCH(int, role);
    // Resets the shared display settings so that earlier tests cannot change how this scene
    // behaves.
    DisplaySettings::instance().restoreDefaults();
    Scene scene;
    scene.setPosterSize(QSizeF(500, 500));
    ChartState state = stateOf(ChartState::Column, {{1, 2}, {3, 4}}, ChartState::ShowLegend);
    state.title = QStringLiteral("Sales");
    state.xAxisTitle = QStringLiteral("Quarter");
    state.yAxisTitle = QStringLiteral("Units");
    // The chart is created with the current layer as its parent and then registered with the
    // scene, so that deleteSelection and the history can act on its children.
    auto *chart = new ChartItem(scene.currentLayer());
    chart->setChartState(state, ChartState::AllChartFields);
    QVERIFY(scene.addCanvasItemToCurrentLayer(chart));
    // Looks up the child for the row's role each time, so it can check whether the chart currently
    // holds that child.
    const auto childOf = [&]() -> TextItem4 * {
        switch (role) {
        case TextItem4::TitleRole:
            return chart->titleItem();
        case TextItem4::XAxisTitleRole:
            return chart->xAxisTitleItem();
        case TextItem4::YAxisTitleRole:
            return chart->yAxisTitleItem();
        default:
            return chart->legend();
        }
    };
    TextItem4 *text = childOf();
    // Moved by the user, so that placing it afresh would show.
    text->setPosition(text->position() + QPointF(7, 9));
    const QPointF position = text->position();
    // The record and the parts are captured after the move, so undo has to bring back the moved
    // state exactly.
    const ChartRecord before = chart->record();
    const QList<ChartItem::Part> partsBefore = chart->parts();

    QFETCH(bool, byEditing);
    if (byEditing) {
        // An editor hook that always returns an empty string makes editText clear the title, which
        // must remove the child just as deleting it does.
        TextItem::setTextEditor([](const QString &) { return std::optional<QString>(QString()); });
        text->editText();
        // Resets the hook so that later code in this process does not edit text without showing
        // anything.
        TextItem::setTextEditor({});
    } else {
        text->setSelected(true);
        QVERIFY(scene.deleteSelection());
    }
    QVERIFY(!childOf());
    QVERIFY(!text->scene());
    // The chart's record must reflect that the child is gone, and the history must hold exactly
    // one step for the deletion.
    QVERIFY(chart->record() != before);
    QCOMPARE(scene.history()->undoCount(), 1);

    // Two rounds check that the undo and redo steps can be replayed and do not work only once.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(scene.history()->undo());
        QCOMPARE(childOf(), text);
        QCOMPARE(text->parentItem(), chart);
        QCOMPARE(text->position(), position);
        QCOMPARE(chart->record(), before);
        QCOMPARE(chart->parts().size(), partsBefore.size());
        for (qsizetype index = 0; index < partsBefore.size(); ++index)
            QCOMPARE(chart->parts().at(index).path, partsBefore.at(index).path);

        QVERIFY(scene.history()->redo());
        QVERIFY(!childOf());
        QVERIFY(!text->scene());
    }
}

// Writes a chart item through the item record helpers, reads it back as ChartItemType and expects
// the same record and title position. Writing the copy must give back identical bytes.
void tst_ChartItem::recordRoundTrip()
{
    ChartState state = stateOf(ChartState::Column, {{1.5, 2}, {3, 4}},
                               ChartState::ShowLegend | ChartState::HorizontalAxisLabels);
    state.seriesNames = {QStringLiteral("North"), QStringLiteral("South")};
    state.categoryLabels = {QStringLiteral("Q1"), QStringLiteral("Q2")};
    state.title = QStringLiteral("Sales");
    state.xAxisTitle = QStringLiteral("Quarter");
    const auto chart = chartOf(state);
    // A moved title checks that a child's position is stored in the record, not recomputed on
    // reading.
    chart->titleItem()->setPosition(QPointF(20, 30));

    const QByteArray bytes = ItemRecordBytes::written(*chart);
    const auto read = ItemRecordBytes::read(bytes, ChartItemType);
    QVERIFY(read);
    const auto *copy = static_cast<ChartItem *>(read.get());
    QCOMPARE(copy->record(), chart->record());
    QCOMPARE(copy->titleItem()->position(), QPointF(20, 30));
    QCOMPARE(ItemRecordBytes::written(*copy), bytes);
}

// A record of an unknown chart type must load without drawing its values and still write back byte
// for byte.
void tst_ChartItem::unknownTypeKeepsItsData()
{
    const auto chart = chartOf(stateOf(ChartState::Bar, {{1, 2}}));
    const QByteArray known = ItemRecordBytes::written(*chart);
    ChartRecord stored = chart->record();
    // The whole item's bytes are item data followed by the chart record. Their difference in
    // length gives where the record starts.
    const qsizetype prefixSize = known.size() - recordBytes(stored).size();
    stored.type = 7;
    stored.values = {{4, 5, 6}};
    stored.seriesNames = {QStringLiteral("Later")};
    // Replaces only the record part with one of type 7 that has its own values and names.
    const QByteArray unknown = known.left(prefixSize) + recordBytes(stored);

    const auto read = ItemRecordBytes::read(unknown, ChartItemType);
    QVERIFY(read);
    const auto *copy = static_cast<ChartItem *>(read.get());
    // The unknown type gives no values to draw and at most one part, yet the stored data must
    // survive in the rewritten bytes.
    QVERIFY(copy->values().isEmpty());
    QVERIFY(copy->parts().size() <= 1);
    QCOMPARE(ItemRecordBytes::written(*copy), unknown);
}

// A clone must match the original's record and rebuild its children, including the title's moved
// position, which the record comparison covers.
void tst_ChartItem::cloneKeepsChildren()
{
    ChartState state = stateOf(ChartState::Pie, {{1, 2}}, ChartState::ShowLegend);
    state.categoryLabels = {QStringLiteral("Tea"), QStringLiteral("Coffee")};
    state.title = QStringLiteral("Drinks");
    const auto chart = chartOf(state);
    chart->titleItem()->setPosition(QPointF(10, 40));
    const std::unique_ptr<CanvasItem> clone(chart->clone(nullptr));
    const auto *copy = static_cast<ChartItem *>(clone.get());
    QCOMPARE(copy->record(), chart->record());
    // For a pie the legend lists the category labels, one per line.
    QCOMPARE(copy->legend()->text(), QStringLiteral("Tea\nCoffee"));
    // Pie slices show their textures in the legend only with the texture flag.
    QCOMPARE(copy->legend()->swatches().size(), 2);
    QCOMPARE(copy->legend()->swatches().first().brush.style(), Qt::NoBrush);
    QVERIFY(copy->legend()->boundingRect().left() < 0.0);
    QCOMPARE(copy->parts().size(), 2);
}

void tst_ChartItem::paintsOnScreenAndInOutput_data()
{
    QTest::addColumn<qint32>("type");
    QTest::addColumn<bool>("output");

    QTest::newRow("bars on screen") << qint32(ChartState::Bar) << false;
    QTest::newRow("lines printed") << qint32(ChartState::Line) << true;
    QTest::newRow("pie printed") << qint32(ChartState::Pie) << true;
}

// Paints a scaled chart into an image, on screen or in output mode, and passes if any pixel is no
// longer white.
void tst_ChartItem::paintsOnScreenAndInOutput()
{
    QFETCH(qint32, type);
    QFETCH(bool, output);
    const auto chart
        = chartOf(stateOf(type, {{3, 1, 2}, {1, 2, 3}},
                          ChartState::TexturesAndMarkers | ChartState::HorizontalAxisLabels
                              | ChartState::VerticalAxisLabels));
    // An uneven scale, combined with the chart's own transform, checks that painting follows the
    // item transform.
    chart->setScale(QPointF(0.5, 0.25));
    chart->setOutputMode(output);
    QImage image(240, 160, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The painter's own 2x scale is kept and the chart's transform is combined with it rather than
    // replacing it, because setTransform is called with combine set to true.
    painter.scale(2.0, 2.0);
    painter.setTransform(chart->transform(), true);
    QStyleOptionGraphicsItem option;
    chart->paint(&painter, &option, nullptr);
    painter.end();
    // Stops scanning at the first inked pixel; a fully white image fails the test.
    bool inked = false;
    for (int y = 0; y < image.height() && !inked; ++y) {
        for (int x = 0; x < image.width() && !inked; ++x)
            inked = image.pixel(x, y) != qRgb(255, 255, 255);
    }
    QVERIFY(inked);
}

QTEST_MAIN(tst_ChartItem)
#include "tst_chartitem.moc"
