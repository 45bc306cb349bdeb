/*
 * Draws a ruler whose scale comes from two numbers: m_size, the units its pixel length stands for,
 * and m_documentSize, where the poster ends. Both are kept in the current unit and are converted
 * together when the unit changes. updateLayout turns the pixels per unit and the width of the
 * widest label into a step between labels and a number of subdivisions. It runs after every change
 * of unit, size, document size, widget size or font, and paintEvent draws with the two values it
 * leaves. Scrolling only shifts the drawing through m_offset, and selection markers are screen
 * positions drawn less that offset.
 */
#include "view/ruler.h"

#include <QEvent>
#include <QGraphicsView>
#include <QPainter>

#include <cmath>

namespace {

// Conversion factors from millimetres, as the ruler's own unit changes are computed with them.
double factorFromMillimeters(int units)
{
    // Units other than inches and points are treated as millimetres.
    switch (units) {
    case UnitsInches:
        return 1.0 / 25.4;
    case UnitsPoints:
        return 72.0 / 25.4;
    default:
        return 1.0;
    }
}

// Steps between numbers: 5, 10, 25, 50, 100, 250, ...: every third step is 2.5 times the one
// before it, the others twice it.
int nextStep(int step, int index)
{
    // The step multiplied by 5/2 is always 10, 100, 1000 and so on, so the integer arithmetic is
    // exact.
    return index % 3 == 1 ? step * 5 / 2 : step * 2;
}

int integerDigits(qreal value)
{
    // The clamp keeps the value within qint64. The count includes a minus sign, so 215.9 gives 3
    // and -12.5 also gives 3.
    const qint64 whole = qint64(std::trunc(std::clamp(value, -1e15, 1e15)));
    return int(QString::number(whole).size());
}

} // namespace

Ruler::Ruler(Qt::Orientation orientation, int units, QWidget *parent)
    : QWidget(parent)
    , m_orientation(orientation)
    , m_size(orientation == Qt::Horizontal ? 8.5 : 11.0)
    , m_documentSize(m_size)
{
    QFont rulerFont = font();
    rulerFont.setPointSize(10);
    rulerFont.setWeight(QFont::Bold);
    setFont(rulerFont);
    setMinimumSize(16, 16);
    // m_units starts as inches, matching the inch defaults 8.5 and 11, so a millimetre ruler
    // converts them to 215.9 and 279.4. updateLayout is called again because setUnits returns
    // early when the units are already inches.
    setUnits(units);
    updateLayout();
}

QSize Ruler::sizeHint() const
{
    return m_orientation == Qt::Horizontal ? QSize(100, 16) : QSize(16, 100);
}

void Ruler::setUnits(int units)
{
    if (units == m_units)
        return;
    // Both sizes are rescaled by the ratio of the two factors. From millimetres to inches that
    // ratio is 1/25.4, so 210 becomes about 8.27.
    const double factor = factorFromMillimeters(units) / factorFromMillimeters(m_units);
    m_units = units;
    m_size *= factor;
    m_documentSize *= factor;
    updateLayout();
}

void Ruler::setSize(qreal size)
{
    if (size == m_size)
        return;
    m_size = size;
    updateLayout();
}

void Ruler::setDocumentSize(qreal size)
{
    if (size == m_documentSize)
        return;
    m_documentSize = size;
    updateLayout();
}

void Ruler::setZeroPosition(int position)
{
    // Only a negative origin position scrolls the ruler: -150 gives an offset of 150, while 40
    // gives 0.
    const int offset = -std::min(position, 0);
    if (offset == m_offset)
        return;
    m_offset = offset;
    update();
}

void Ruler::setShadedColor(const QColor &color)
{
    if (color != m_shadedColor) {
        m_shadedColor = color;
        update();
    }
}

void Ruler::setSelectionColor(const QColor &color)
{
    if (color != m_selectionColor) {
        m_selectionColor = color;
        update();
    }
}

void Ruler::setSelectionMarkerWidth(int width)
{
    if (width != m_selectionMarkerWidth) {
        m_selectionMarkerWidth = width;
        update();
    }
}

void Ruler::setTickmarksColor(const QColor &color)
{
    if (color != m_tickmarksColor) {
        m_tickmarksColor = color;
        update();
    }
}

void Ruler::setThickness(int pixels)
{
    if (m_orientation == Qt::Horizontal)
        setFixedHeight(pixels);
    else
        setFixedWidth(pixels);
}

void Ruler::translateRuler(QPoint pos)
{
    // Takes the coordinate along the ruler's own direction.
    setZeroPosition(m_orientation == Qt::Horizontal ? pos.x() : pos.y());
}

void Ruler::setSelectionStart(int iPos)
{
    if (iPos != m_selectionStart) {
        m_selectionStart = iPos;
        update();
    }
}

void Ruler::setSelectionStart(QPoint pos)
{
    setSelectionStart(m_orientation == Qt::Horizontal ? pos.x() : pos.y());
}

void Ruler::setSelectionEnd(int iPos)
{
    if (iPos != m_selectionEnd) {
        m_selectionEnd = iPos;
        update();
    }
}

void Ruler::setSelectionEnd(QPoint pos)
{
    setSelectionEnd(m_orientation == Qt::Horizontal ? pos.x() : pos.y());
}

bool Ruler::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        // On a resize of an object whose parent is a QGraphicsView, the scene origin is mapped
        // through that view again so the ruler follows it.
        if (auto view = qobject_cast<QGraphicsView *>(watched->parent()))
            translateRuler(view->mapFromScene(QPointF(0, 0)));
    }
    return QWidget::eventFilter(watched, event);
}

void Ruler::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateLayout();
}

void Ruler::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateLayout();
}

int Ruler::length() const
{
    return m_orientation == Qt::Horizontal ? width() : height();
}

int Ruler::thickness() const
{
    return m_orientation == Qt::Horizontal ? height() : width();
}

qreal Ruler::pixelsPerUnit() const
{
    // Returns zero when size is not positive, which updateLayout and paintEvent take to mean
    // nothing to draw.
    return m_size > 0.0 ? length() / m_size : 0.0;
}

void Ruler::updateLayout()
{
    m_step = 1;
    // Millimetres split a step into 10 ticks; other units start at 16, subject to the halving
    // below.
    m_subdivisions = m_units == UnitsMillimeters ? 10 : 16;
    const qreal pixels = pixelsPerUnit();
    // A ruler that has no length or no size yet has nothing to lay out; without this guard the
    // step search below would never end.
    if (!(pixels > 0.0) || !std::isfinite(pixels)) {
        update();
        return;
    }

    const int digits = integerDigits(m_documentSize) + (m_documentSize < 0 ? 1 : 0);
    const int sampleWidth = fontMetrics().horizontalAdvance(QString(digits + 1, QLatin1Char('8')));
    // leastGap is the fewest units two labels may be apart: twice a label's width plus padding. At
    // 3.7 pixels per millimetre with a 32-pixel sample it is 2 × 34 / 3.7, about 18.4, so the
    // search below goes 5, 10, 25 and stops at 25.
    const qreal leastGap = 2.0 * (sampleWidth + 2) / pixels;
    if (leastGap > 1.0) {
        int step = 5;
        // The upper bound keeps step * 5 within int.
        for (int index = 0; step < leastGap && step < 1000000000 / 5; ++index)
            step = nextStep(step, index);
        m_step = step;
        // Steps that begin with 25, such as 25 and 250, are split into five parts, and all others
        // into ten.
        m_subdivisions = QString::number(step).startsWith(QLatin1String("25")) ? 5 : 10;
    }
    // Only a step of one unit in inches or points reaches this loop. 16 is halved to 8, 4 or 2
    // until ticks are at least 5 pixels apart, so 30 pixels per inch ends at 4.
    if (m_subdivisions == 16) {
        while (m_subdivisions > 2 && pixels / m_subdivisions < 5.0)
            m_subdivisions /= 2;
    }
    update();
}

int Ruler::tickLength(int index, int subdivisions)
{
    // A tick on a step boundary gets the full 8 tenths. Within sixteenths, the half, the quarters,
    // the eighths and the sixteenths get shorter in turn.
    if (subdivisions <= 0 || index % subdivisions == 0)
        return 8;
    switch (subdivisions) {
    case 16:
        if (index == 8)
            return 6;
        if (index == 4 || index == 12)
            return 5;
        return index % 2 == 0 ? 4 : 3;
    case 8:
        if (index == 4)
            return 6;
        if (index == 2 || index == 6)
            return 5;
        return 4;
    case 4:
        return index == 2 ? 6 : 5;
    case 10:
        return index == 5 ? 3 : 2;
    default:
        return 2;
    }
}

void Ruler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect(), palette().color(QPalette::Midlight));

    // The layers are painted in this order, each over the one before: shade, selection markers,
    // ticks, numbers, border.
    const int offset = m_offset;
    paintShade(painter, offset);
    paintSelectionMarker(painter, m_selectionStart - offset);
    paintSelectionMarker(painter, m_selectionEnd - offset);
    // Ticks and numbers are skipped while the scale is zero.
    if (pixelsPerUnit() > 0.0) {
        paintTicks(painter, offset);
        paintNumbers(painter, offset);
    }
    painter.setPen(Qt::darkGray);
    if (m_orientation == Qt::Horizontal)
        painter.drawLine(0, 0, width() - 1, 0);
    else
        painter.drawLine(0, 0, 0, height() - 1);
}

void Ruler::paintShade(QPainter &painter, int offset) const
{
    if (!(m_size > 0.0))
        return;
    // The poster's end in pixels: on an 800-pixel ruler showing 300 units, a 210-unit poster ends
    // at 560, which is drawn at 460 with an offset of 100.
    const qreal documentEnd = length() * m_documentSize / m_size;
    if (!std::isfinite(documentEnd))
        return;
    // The value is clamped before rounding so the conversion cannot overflow, and an end outside
    // the visible length draws no shade.
    const qint64 end = qint64(std::llround(std::clamp(documentEnd, -1e9, 1e9))) - offset;
    if (end < 0 || end >= length())
        return;
    painter.setPen(m_shadedColor);
    painter.setBrush(m_shadedColor);
    const QRect shade = m_orientation == Qt::Horizontal
                            ? QRect(int(end), 0, length() - int(end), thickness())
                            : QRect(0, int(end), thickness(), length() - int(end));
    // drawRect with a pen covers one more pixel in each direction, so the rectangle is shrunk by
    // one.
    painter.drawRect(shade.adjusted(0, 0, -1, -1));
}

void Ruler::paintSelectionMarker(QPainter &painter, int position) const
{
    painter.setPen(m_selectionColor);
    painter.setBrush(m_selectionColor);
    // The marker is centred on the position: a width of 3 at 100 covers pixels 99 to 101.
    const int start = position - m_selectionMarkerWidth / 2;
    const QRect marker = m_orientation == Qt::Horizontal
                             ? QRect(start, 0, m_selectionMarkerWidth, thickness())
                             : QRect(0, start, thickness(), m_selectionMarkerWidth);
    painter.drawRect(marker.adjusted(0, 0, -1, -1));
}

void Ruler::paintTickLine(QPainter &painter, int position, int tickLength) const
{
    // Ticks grow from the far edge, the bottom or right side, toward the near edge.
    const int far = thickness() - 1;
    if (m_orientation == Qt::Horizontal)
        painter.drawLine(position, far, position, far - tickLength);
    else
        painter.drawLine(far, position, far - tickLength, position);
}

void Ruler::paintTicks(QPainter &painter, int offset) const
{
    const qreal major = pixelsPerUnit() * m_step;
    const qreal tick = major / m_subdivisions;
    // Ticks closer than a pixel cannot be told apart, and drawing them could take forever.
    if (!(tick >= 1.0))
        return;
    // On a 16-pixel ruler tenth is 1, so ticks are 2 to 8 pixels long.
    const int tenth = thickness() / 10;
    painter.setPen(m_tickmarksColor);
    painter.setBrush(m_tickmarksColor);
    for (int index = 0; index < m_subdivisions; ++index) {
        const int tickLengthPixels = tickLength(index, m_subdivisions) * tenth;
        const qreal first = index * tick;
        // k starts at the first multiple that is not before the offset. With major 94 and offset
        // 150, the index-0 ticks begin at k 2, pixel 188, which is drawn at 38.
        for (qreal k = std::ceil((offset - first) / major);; ++k) {
            const qreal position = first + k * major;
            if (position > offset + length())
                break;
            paintTickLine(painter, int(std::lround(position)) - offset, tickLengthPixels);
        }
    }
}

void Ruler::paintNumbers(QPainter &painter, int offset) const
{
    const qreal major = pixelsPerUnit() * m_step;
    if (!(major >= 1.0))
        return;
    painter.setPen(m_tickmarksColor);
    const QFontMetrics metrics = fontMetrics();
    // Each major tick is labelled k times the step, starting from the first tick not before the
    // offset, so 0 is labelled only while the offset is 0.
    for (qint64 k = qint64(std::ceil(offset / major));; ++k) {
        const qreal position = k * major;
        if (position > offset + length())
            break;
        const int screen = int(std::lround(position)) - offset;
        const QString text = QString::number(k * m_step);
        const int textWidth = metrics.horizontalAdvance(text) + 3;
        if (m_orientation == Qt::Horizontal) {
            // Horizontal labels end just left of their tick.
            painter.drawText(QRect(screen - textWidth, 0, textWidth, thickness()),
                             Qt::AlignRight | Qt::AlignTop, text);
        } else {
            painter.save();
            // Vertical labels are turned to read upward and start 2 pixels below their tick.
            painter.translate(0, screen + 2 + textWidth);
            painter.rotate(-90);
            painter.drawText(QRect(0, 0, textWidth, thickness()), Qt::AlignLeft | Qt::AlignTop,
                             text);
            painter.restore();
        }
    }
}
