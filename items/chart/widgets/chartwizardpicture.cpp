/*
 * Sample pictures for the wizard pages, made by building a ChartItem from a made-up ChartState in
 * a scene of its own and rendering it into a white pixmap. sampleState chooses the type and fixed
 * sample values. titles and options then add the texts or flags that their page is about before
 * rendering.
 */
#include "chartwizardpicture.h"

#include "items/chart/chartitem.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QPainter>

namespace ChartWizardPicture {

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("ChartWizardPicture", text);
}

ChartState sampleState(int chartType)
{
    ChartState state;
    // Unknown types fall back to a column chart.
    state.type = ChartState::isKnownType(chartType) ? chartType : ChartState::Column;
    // Large enough for the texts to show at the picture's size.
    state.font = QFont(QStringLiteral("Arial"), 160);
    state.flags = ChartState::IncludeZero;
    if (state.type == ChartState::Pie) {
        // A pie gets a single series of four values, with four category labels; the other types
        // get two series of four values each.
        state.values = {{5, 3, 2, 4}};
        // Unnamed entries show as "Value 1" onwards in the legend.
        state.categoryLabels = QStringList(4, QString());
    } else {
        state.values = {{3, 5, 4, 9}, {2, 4, 6, 5}};
        state.seriesNames = QStringList(2, QString());
    }
    return state;
}

QPixmap render(const ChartState &state, qreal devicePixelRatio)
{
    // A ratio of zero or below counts as 1.
    const qreal ratio = devicePixelRatio > 0.0 ? devicePixelRatio : 1.0;
    // The pixmap is sized in device pixels, so ratio 2 gives 300 by 394 with the same logical
    // size.
    QPixmap pixmap(pictureSize() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::white);

    // A scene of its own: the sample belongs to no poster and takes no part in any history.
    QGraphicsScene scene;
    // The scene deletes the item when the scene goes out of scope on return.
    auto *chart = new ChartItem(nullptr);
    chart->setChartState(state, ChartState::AllChartFields);
    scene.addItem(chart);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 4-pixel margin; KeepAspectRatio fits the whole chart into it without stretching.
    const QRectF target = QRectF(QPointF(0, 0), QSizeF(pictureSize())).adjusted(4, 4, -4, -4);
    scene.render(&painter, target, chart->sceneBoundingRect(), Qt::KeepAspectRatio);
    return pixmap;
}

} // namespace

QSize pictureSize()
{
    return QSize(150, 197);
}

QPixmap titles(int chartType, qreal devicePixelRatio)
{
    ChartState state = sampleState(chartType);
    state.title = translated("Title");
    if (state.type != ChartState::Pie) {
        state.xAxisTitle = translated("X-Axis");
        state.yAxisTitle = translated("Y-Axis");
    }
    return render(state, devicePixelRatio);
}

QPixmap options(int chartType, qreal devicePixelRatio)
{
    ChartState state = sampleState(chartType);
    state.flags |= ChartState::TexturesAndMarkers | ChartState::ShowLegend;
    // Only charts with axes get the axis-label flags.
    if (state.type != ChartState::Pie)
        state.flags |= ChartState::HorizontalAxisLabels | ChartState::VerticalAxisLabels;
    return render(state, devicePixelRatio);
}

} // namespace ChartWizardPicture
