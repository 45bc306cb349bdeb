/*
 * Builders behind the palette entries. Each build() returns a new item owned by the caller, or
 * nullptr when the user cancels or loading fails. Plain builders assemble items straight from the
 * defaults in Config. DialogBuilder subclasses hand building over to a dialog or wizard, and
 * provide sample() items, made without asking, from which the palette icon is drawn.
 */
#include "palette/itembuilders.h"

#include "app/config.h"
#include "app/filedialogs.h"
#include "items/barcodeitem.h"
#include "items/calendar/calendaritem.h"
#include "items/chart/chartitem.h"
#include "items/chart/chartstate.h"
#include "items/chart/widgets/chartwizard.h"
#include "items/pixmapitem.h"
#include "items/shapeitem.h"
#include "items/shapestate.h"
#include "items/smartshape.h"
#include "items/stocksmartshapes.h"
#include "items/stocktextstyles.h"
#include "items/symbolitem.h"
#include "items/textitem.h"
#include "items/textstate.h"
#include "items/widgets/barcodedialog.h"
#include "items/widgets/createcalendar.h"

#include <QCoreApplication>
#include <QImageReader>

#include <memory>

// m_style is held by reference, so the StockTextStyle must outlive the builder.
StockTextBuilder::StockTextBuilder(const StockTextStyle &style)
    : m_style(style)
{
    setToolTip(style.displayName());
}

CanvasItem *StockTextBuilder::build() const
{
    const Config &config = Config::instance();
    TextState state;
    // Starts from the settings' text stroke and fill; the style then overrides only the fields it
    // sets.
    state.path = config.defaultPathState(Config::DefaultKind::Text);
    state.font = config.defaultFont();
    state.alignment = m_style.alignment.value_or(TextState::NoAlignment);
    state.vertical = m_style.vertical;
    if (m_style.brushStyle)
        state.path.brushStyle = *m_style.brushStyle;
    if (m_style.effects)
        state.path.effects = *m_style.effects;
    // The shadow offset is derived from the font, so state.font must be filled in first.
    if (m_style.shadowOffsetFromFont)
        state.path.shadowOffset = StockTextStyle::shadowOffsetFor(state.font);
    if (m_style.perspectivePoint)
        state.path.effectParameters.perspectivePoint = *m_style.perspectivePoint;
    if (m_style.deflateAmount)
        state.path.effectParameters.deflateAmount = *m_style.deflateAmount;

    auto item = std::make_unique<TextItem>(nullptr);
    item->setText(QCoreApplication::translate("StockTextStyle", stockTextStyleText));
    // The field mask makes applyTextState() take every path field, plus font, alignment and
    // vertical, from state.
    item->applyTextState(state, uint(PathState::AllFields) | TextState::Font | TextState::Alignment
                                    | TextState::Vertical);
    if (m_style.baseline != StockTextStyle::Baseline::None)
        item->setBaselineCurve(m_style.baselineCurve());
    // Ownership passes to the caller; the unique_ptr only covers the steps above.
    return item.release();
}

CanvasItem *BarcodeBuilder::build() const
{
    return BarcodeDialog::askForBarcode(kind(), dialogParent());
}

CanvasItem *BarcodeBuilder::sample() const
{
    return BarcodeDialog::newBarcode(BarcodeDialog::initialProperties(kind()));
}

PictureBuilder::PictureBuilder(QWidget *dialogParent)
    : m_dialogParent(dialogParent)
{}

CanvasItem *PictureBuilder::build() const
{
    // Builds the file filter from every image format QImageReader can read, as a space-separated
    // list of format names.
    QStringList formats;
    const QList<QByteArray> supported = QImageReader::supportedImageFormats();
    for (const QByteArray &format : supported)
        formats.append(QString::fromLatin1(format));
    QString path;
    if (!FileDialogs::openFileDialog(m_dialogParent, &path, formats.join(QLatin1Char(' ')),
                                     QCoreApplication::translate("PathItemCase", "Image"))) {
        return nullptr;
    }
    // The file extension alone decides the item type, and it is matched case-insensitively.
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".svgz"), Qt::CaseInsensitive)) {
        auto symbol = std::make_unique<SymbolItem>(nullptr);
        // On a failed load, the unique_ptr deletes the item and nullptr is returned.
        return symbol->loadSvgFile(path, nullptr) ? symbol.release() : nullptr;
    }
    auto picture = std::make_unique<PixmapItem>(nullptr);
    return picture->loadImageFile(path, nullptr) ? picture.release() : nullptr;
}

LineBuilder::LineBuilder(const QString &name)
    : m_name(name)
{
    setToolTip(name);
}

CanvasItem *LineBuilder::build() const
{
    return StockSmartShapes::create(m_name);
}

ShapeBuilder::ShapeBuilder(const QString &name)
    : m_name(name)
{
    setToolTip(name);
}

CanvasItem *ShapeBuilder::build() const
{
    ShapeState defaults;
    // Only the PathState part of ShapeState is overwritten; the shape-specific fields keep their
    // defaults.
    static_cast<PathState &>(defaults)
        = Config::instance().defaultPathState(Config::DefaultKind::StrokeFillPanel);
    return ShapeItem::createForPalette(m_name, defaults);
}

namespace {

// A new chart starts from the settings' chart stroke and fill and the default font.
ChartState chartDefaults()
{
    const Config &config = Config::instance();
    ChartState defaults;
    static_cast<PathState &>(defaults) = config.defaultPathState(Config::DefaultKind::Chart);
    defaults.font = config.defaultFont();
    return defaults;
}

} // namespace

CanvasItem *ChartBuilder::build() const
{
    return createChart(kind(), nullptr, chartDefaults(), dialogParent());
}

CanvasItem *ChartBuilder::sample() const
{
    ChartState state = chartDefaults();
    state.type = kind();
    // A pie gets one series of four values; the other types get two series of four, so their
    // samples show two series.
    state.values = kind() == ChartState::Pie ? QList<QList<double>>{{5, 3, 2, 4}}
                                             : QList<QList<double>>{{3, 5, 4, 6}, {2, 4, 5, 3}};
    auto *chart = new ChartItem(nullptr);
    chart->setChartState(state, ChartState::AllChartFields);
    return chart;
}

CanvasItem *CalendarBuilder::build() const
{
    return createCalendar(kind(), dialogParent());
}

CanvasItem *CalendarBuilder::sample() const
{
    CalendarState state = defaultCalendarState();
    state.calendarType = kind();
    // The sample uses today's date. Since builderIcon() keeps the first icon it draws, the icon
    // shows the month in which it was first drawn.
    state.date = QDate::currentDate();
    auto *calendar = new CalendarItem(nullptr);
    calendar->setCalendarState(state, CalendarState::AllCalendarFields);
    return calendar;
}
