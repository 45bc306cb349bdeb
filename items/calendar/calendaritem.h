#pragma once

#include "items/pathitem.h"

#include <QDate>
#include <QFont>
#include <QPainterPath>
#include <QTime>

struct CalendarState;

// A printable year, month or week calendar page. The grid is the item's path, so stroke, fill and
// the geometric effects apply to the lines; the title and the texts of weekdays, dates and times
// are one further outline path, filled in the ink colour. Every property change lays the page out
// again.
class CalendarItem : public PathItem
{
public:
    // The smallest size a calendar can be given, in millimetres.
    static constexpr double minimumWidth = 50.8;
    static constexpr double minimumHeight = 25.4;
    // How much smaller than the poster a new calendar is, in each direction.
    static constexpr double posterInset = 50.8;

    explicit CalendarItem(Layer *layer);

    int type() const override { return CalendarItemType; }
    CanvasItem *clone(Layer *layer) const override;
    bool readBody(QDataStream &stream, uint version) override;
    void write(QDataStream &stream) const override;
    bool rebuild() override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void rebuildPath(bool notify) override;
    void setOutputMode(bool on) override;
    void setSize(const QSizeF &size) override;
    bool hasFont() const override { return true; }
    QFont font() const override { return m_font; }
    void setFont(const QFont &font) override;
    // A calendar's page is never filled with a pattern.
    void setBrushStyle(int style) override;
    // A calendar has no drop shadow.
    void setEffects(quint16 code) override;

    void setCalendarState(const CalendarState &state, uint fields);
    void getCalendarState(CalendarState &state) const;
    // Sizes a new calendar for a poster of the given size: the poster less an inset each way.
    void fitAsNewItem(const QSizeF &posterSize) override;

    // As stored: a type read from a file that no layout knows is kept for writing it back.
    int calendarType() const { return m_calendarType; }
    QDate date() const { return m_date; }
    QTime startTime() const { return m_startTime; }
    bool isMondayFirst() const { return m_mondayFirst; }
    bool isTwentyFourHour() const { return m_twentyFourHour; }
    QPainterPath textPath() const { return m_textPath; }
    // The unstroked page the layout fills, in item units.
    QSizeF pageSize() const { return m_pageSize; }

private:
    // What the page's layout depends on. Stroke, fill and effect changes rebuild the item without
    // changing any of it, and then the page need not be laid out again.
    struct LayoutInputs
    {
        int type = 0;
        QDate date;
        QTime startTime;
        bool mondayFirst = false;
        bool twentyFourHour = false;
        QFont font;
        double penWidth = 0.0;
        QSizeF pageSize;

        bool operator==(const LayoutInputs &other) const = default;
    };

    QColor pageColor() const;
    QColor textColor() const;

    qint32 m_calendarType = 0;
    QDate m_date;
    QTime m_startTime;
    bool m_mondayFirst = false;
    bool m_twentyFourHour = false;
    QFont m_font;
    QPainterPath m_textPath;
    QPainterPath m_shownTextPath;
    LayoutInputs m_laidOut;
    QPainterPath m_linePath;
    // The layout frame stays the page itself, not the stroked or distorted bounding rectangle, so
    // laying the page out again never makes it grow or shrink.
    QSizeF m_pageSize;
    // Set while several properties change at once (reading a record, applying a state), so that
    // the page is laid out once at the end rather than after each of them.
    bool m_layoutHeld = false;
};
