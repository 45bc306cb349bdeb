/*
 * Keeps a calendar page's settings and turns them into two paths: the grid lines become the item's
 * base path in rebuild, and the texts are kept apart and filled in the ink colour in paint.
 * rebuild runs CalendarLayout again only when one of its inputs changed since the last layout.
 * m_layoutHeld, set through FlagHolder, lets clone, readBody and setCalendarState change many
 * fields before a single rebuild at the end. Page and ink colours come from the display settings
 * and swap when the Invert effect is on.
 */
#include "items/calendar/calendaritem.h"

#include "document/displaysettings.h"
#include "document/file/boundedread.h"
#include "items/calendar/calendarlayout.h"
#include "items/calendar/calendarstate.h"

#include <QDataStream>
#include <QPainter>

#include <cmath>

namespace {

// The page a new calendar lays out: eight by ten and a half inches.
constexpr double newPageWidth = 203.2;
constexpr double newPageHeight = 266.7;
// Below this bounding rectangle a calendar is drawn with hairlines.
constexpr double smallWidth = 101.6;
constexpr double smallHeight = 50.8;

bool nearlyEqual(double a, double b)
{
    // Two sizes count as equal when they differ by at most a trillionth of the larger, so rounding
    // left by a resize does not trigger another one; two zeros also compare equal.
    return std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b));
}

// Keeps a flag set for one scope.
class FlagHolder
{
public:
    // The earlier value is restored rather than cleared, so an inner hold ending never releases an
    // outer one.
    explicit FlagHolder(bool &flag)
        : m_flag(flag)
        , m_before(flag)
    {
        m_flag = true;
    }
    ~FlagHolder() { m_flag = m_before; }
    FlagHolder(const FlagHolder &) = delete;
    FlagHolder &operator=(const FlagHolder &) = delete;

private:
    bool &m_flag;
    bool m_before;
};

} // namespace

CalendarItem::CalendarItem(Layer *layer)
    : PathItem(layer)
    , m_date(QDate::currentDate())
    , m_startTime(QTime::currentTime())
    , m_font(QStringLiteral("Arial"))
    , m_pageSize(newPageWidth, newPageHeight)
{
    // The page is always solid, so that it reads the same whatever was stored as its fill.
    setBrush(QBrush(pageColor(), Qt::SolidPattern));
    // Until the first successful rebuild the path is this plain page rectangle.
    QPainterPath page;
    page.addRect(QRectF(QPointF(0.0, 0.0), m_pageSize));
    setBasePath(page);
}

CanvasItem *CalendarItem::clone(Layer *layer) const
{
    auto *copy = new CalendarItem(layer);
    {
        // The copy's fields are set under the hold, so the rebuild inside setFont returns at once;
        // the single rebuild after the scope lays the page out with every field known.
        FlagHolder hold(copy->m_layoutHeld);
        copy->m_calendarType = m_calendarType;
        copy->m_date = m_date;
        copy->m_startTime = m_startTime;
        copy->m_mondayFirst = m_mondayFirst;
        copy->m_twentyFourHour = m_twentyFourHour;
        copy->m_pageSize = m_pageSize;
        copy->setFont(font());
        copy->copyFrom(*this);
    }
    copy->rebuild();
    return copy;
}

bool CalendarItem::readBody(QDataStream &stream, uint version)
{
    {
        // The stroke part rebuilds the item as it goes, before the calendar fields are known.
        FlagHolder hold(m_layoutHeld);
        if (!PathItem::readBody(stream, version))
            return false;
    }
    // Fields are read into locals and stored only once the stream reports Ok, so a truncated
    // record leaves the calendar fields as they were.
    qint32 calendarType = 0;
    QDate date;
    QTime startTime;
    bool mondayFirst = false;
    bool twentyFourHour = false;
    QFont font;
    stream >> calendarType >> date >> startTime >> mondayFirst >> twentyFourHour;
    // The font is read only when BoundedRead::nextFontFits accepts the stream; any failure makes
    // the whole read fail.
    if (stream.status() != QDataStream::Ok || !BoundedRead::nextFontFits(stream))
        return false;
    stream >> font;
    if (stream.status() != QDataStream::Ok)
        return false;
    m_calendarType = calendarType;
    m_date = date;
    m_startTime = startTime;
    m_mondayFirst = mondayFirst;
    m_twentyFourHour = twentyFourHour;
    m_font = font;
    // A record whose date is not valid keeps the page rectangle; the item stays readable.
    rebuild();
    return true;
}

void CalendarItem::write(QDataStream &stream) const
{
    PathItem::write(stream);
    stream << m_calendarType << m_date << m_startTime << m_mondayFirst << m_twentyFourHour
           << m_font;
}

bool CalendarItem::rebuild()
{
    // While held, or with an invalid date, nothing changes and false is returned; the current path
    // stays.
    if (m_layoutHeld || !m_date.isValid())
        return false;
    // A month calendar's date is moved to the first of its month, and that stored date is what
    // write later saves.
    if (CalendarLayout::layoutType(m_calendarType) == CalendarState::Month)
        m_date = QDate(m_date.year(), m_date.month(), 1);

    const QRectF bounds = boundingRect();
    // A page smaller than 101.6 wide or 50.8 high gets a zero-width pen, set before the inputs are
    // gathered so the layout uses that width.
    if (bounds.width() < smallWidth || bounds.height() < smallHeight)
        setPenWidth(0.0);

    const LayoutInputs inputs{CalendarLayout::layoutType(m_calendarType),
                              m_date,
                              m_startTime,
                              m_mondayFirst,
                              m_twentyFourHour,
                              m_font,
                              penWidth(),
                              m_pageSize};
    // The layout runs on the first build, when no lines exist yet, or when any input differs from
    // the last layout; otherwise the cached line and text paths are reused.
    if (m_linePath.isEmpty() || !(inputs == m_laidOut)) {
        CalendarLayout layout(inputs.type, m_date, m_startTime, m_mondayFirst, m_twentyFourHour,
                              m_font);
        layout.layOut(m_pageSize.width(), m_pageSize.height(), inputs.penWidth);
        m_linePath = layout.lines();
        m_textPath = layout.texts();
        m_laidOut = inputs;
    }
    // Called on every successful rebuild, cached or not, so the base path is the grid afterwards.
    setBasePath(m_linePath);
    return true;
}

void CalendarItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    setupPen(painter);
    // The page keeps the brush's style but takes the current page colour, so toggling Invert shows
    // without resetting the brush.
    QBrush page = brush();
    page.setColor(pageColor());
    painter->setBrush(page);
    paintPath(painter, currentPath());

    const QColor ink = textColor();
    painter->setBrush(QBrush(ink, Qt::SolidPattern));
    // Texts are filled in the ink colour with a zero-width pen, whatever the item's own pen is.
    painter->setPen(QPen(QBrush(ink), 0.0));
    painter->drawPath(m_shownTextPath);
    paintHighlight(painter);
}

void CalendarItem::rebuildPath(bool notify)
{
    // The shown texts are refreshed before the base class rebuilds the shown path, so paint draws
    // the texts of the latest layout.
    m_shownTextPath = m_textPath;
    PathItem::rebuildPath(notify);
}

void CalendarItem::setOutputMode(bool on)
{
    // Brush and pen colours are reset to the current page and ink colours before the base class
    // switches the output mode.
    setBrush(QBrush(pageColor(), Qt::SolidPattern));
    QPen lines = pen();
    lines.setColor(textColor());
    setPen(lines);
    CanvasItem::setOutputMode(on);
}

void CalendarItem::setSize(const QSizeF &target)
{
    const QSizeF current = size();
    // A target within rounding of the current size is ignored; any other is raised to at least the
    // minimum width and height.
    if (nearlyEqual(target.width(), current.width())
        && nearlyEqual(target.height(), current.height()))
        return;
    PathItem::setSize(
        QSizeF(std::max(target.width(), minimumWidth), std::max(target.height(), minimumHeight)));
}

void CalendarItem::setFont(const QFont &font)
{
    m_font = font;
    rebuild();
}

void CalendarItem::setBrushStyle(int) {}

void CalendarItem::setEffects(quint16 code)
{
    // Only the Shadow bit is cleared; every other effect in the code passes through.
    PathItem::setEffects(code & quint16(~Shadow));
}

void CalendarItem::setCalendarState(const CalendarState &state, uint fields)
{
    // A locked calendar hands the state's lock flags to applyLock and changes none of its own
    // fields.
    if (isLocked()) {
        applyLock(&state.locked, fields);
        return;
    }
    {
        // Under the hold, the rebuild inside setFont returns at once, as does any rebuild the
        // other setters cause; one rebuild follows the scope.
        FlagHolder hold(m_layoutHeld);
        if (fields & CalendarState::CalendarType)
            m_calendarType = state.calendarType;
        if (fields & CalendarState::Date)
            m_date = state.date;
        if (fields & CalendarState::StartTime)
            m_startTime = state.startTime;
        if (fields & CalendarState::MondayFirst)
            m_mondayFirst = state.mondayFirst;
        if (fields & CalendarState::TwentyFourHour)
            m_twentyFourHour = state.twentyFourHour;
        if (fields & CalendarState::Font)
            setFont(state.font);
        applyPathState(state, fields);
        setOutputMode(false);
    }
    rebuild();
}

void CalendarItem::getCalendarState(CalendarState &state) const
{
    getPathState(state);
    state.calendarType = m_calendarType;
    state.date = m_date;
    state.startTime = m_startTime;
    state.mondayFirst = m_mondayFirst;
    state.twentyFourHour = m_twentyFourHour;
    state.font = m_font;
}

void CalendarItem::fitAsNewItem(const QSizeF &posterSize)
{
    // Example: a 600 by 400 poster gives a 549.2 by 349.2 calendar; setSize raises any side below
    // the minimum.
    setSize(QSizeF(posterSize.width() - posterInset, posterSize.height() - posterInset));
}

QColor CalendarItem::pageColor() const
{
    const DisplaySettings &settings = DisplaySettings::instance();
    // Invert swaps the two colours: the page takes the ink colour here and the text the paper
    // colour in textColor.
    return (effects() & Invert) ? settings.inkColor() : settings.paperColor();
}

QColor CalendarItem::textColor() const
{
    const DisplaySettings &settings = DisplaySettings::instance();
    return (effects() & Invert) ? settings.paperColor() : settings.inkColor();
}
