/*
 * Turns a text string into a filled outline path for the poster. Setters call markDirty, and
 * refresh then runs updateExtent to measure the block and rebuild to lay the text out
 * horizontally, vertically or along a baseline curve. applyLayout hands the result to MergeItem as
 * its base path so effects apply. m_font keeps its size in glyph units, points times
 * unitsPerPoint, and font() converts it back. m_reading holds off layout while a record is read.
 */
#include "textitem.h"

#include "document/file/boundedread.h"
#include "document/file/posterreader.h"
#include "document/scene.h"
#include "document/snapsuspension.h"
#include "document/undo/opdelete.h"
#include "items/chordtable.h"
#include "items/layoutfont.h"
#include "items/storedpath.h"
#include "items/textstate.h"
#include "items/undo/opstring.h"

#include <QApplication>
#include <QDataStream>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

constexpr char32_t bullet = 0x2022;
constexpr double sizeTolerance = 1e-12;

// Relative comparison: 100 and 100 + 1e-10 are equal, two zeros are equal, and zero never equals a
// nonzero value.
bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) <= sizeTolerance * std::max(std::abs(a), std::abs(b));
}

bool hasNonBlank(const QString &text)
{
    // Text of only blanks and newlines gets an empty layout in rebuild and shows as the
    // placeholder.
    static const QRegularExpression nonBlank(QStringLiteral("\\S"));
    return text.contains(nonBlank);
}

// Blanks and control characters take no glyph of their own in vertical and curved text.
bool isBlankOrControl(char32_t character)
{
    // The <= 32 test covers the ASCII controls and the space without a table lookup.
    return character <= 32 || QChar::isSpace(character)
           || QChar::category(character) == QChar::Other_Control;
}

QString codePointText(char32_t character)
{
    return QString::fromUcs4(&character, 1);
}

QString firstCodePoint(const QString &text)
{
    if (text.isEmpty())
        return QString();
    // A high surrogate followed by a unit takes both; a lone high surrogate at the end stays a
    // single unit.
    return text.left(text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1);
}

QString lastCodePoint(const QString &text)
{
    if (text.isEmpty())
        return QString();
    const qsizetype size = text.size();
    return text.right(text.at(size - 1).isLowSurrogate() && size > 1 ? 2 : 1);
}

QFont withoutUnderline(QFont font)
{
    font.setUnderline(false);
    return font;
}

double clampedPoints(double points)
{
    return std::clamp(points, TextItem::smallestPointSize, TextItem::largestPointSize);
}

} // namespace

// One editor callback is shared by all text items; without it editText does nothing.
TextItem::TextEditor TextItem::s_textEditor;

TextItem::TextItem(Layer *layer)
    : MergeItem(layer)
    , m_metrics(QFont())
{
    setPen(QPen(brush(), 0.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    setBrushStyle(Qt::SolidPattern);
    storeFont(QFont(QStringLiteral("Arial")));
    m_nominalSize = glyphSize();
}

void TextItem::setTextEditor(TextEditor editor)
{
    s_textEditor = std::move(editor);
}

QRectF TextItem::itemRect() const
{
    return boundingRect();
}

bool TextItem::readBody(QDataStream &stream, uint version)
{
    // The content read first is stored only: it is laid out once the flags are known.
    m_reading = true;
    const bool prefixRead = MergeItem::readBody(stream, version);
    m_reading = false;
    if (!prefixRead)
        return false;
    QFont font;
    if (!BoundedRead::readFont(stream, font, PosterReader::maximumLength))
        return false;
    qint32 alignment = 0;
    bool vertical = false, bullets = false, unused = false;
    qint8 reserved = 0;
    stream >> alignment >> vertical >> bullets >> reserved >> unused;
    double targetWidth = 0.0, targetHeight = 0.0;
    if (!BoundedRead::readFinite(stream, targetWidth)
        || !BoundedRead::readFinite(stream, targetHeight))
        return false;
    QPainterPath curve;
    if (!readStoredPath(stream, curve) || stream.status() != QDataStream::Ok)
        return false;

    // The stored size is in glyph units; it is brought to points, clamped into the allowed range
    // and converted back, so an out-of-range record still gives a usable font.
    const double glyph = clampedPoints(font.pointSizeF() / unitsPerPoint) * unitsPerPoint;
    font.setPointSizeF(glyph);
    storeFont(font);
    m_nominalSize = glyph;
    m_alignment = alignment;
    m_vertical = vertical;
    m_bullets = bullets;
    m_targetSize = QSizeF(targetWidth, targetHeight);
    m_baselineCurve = curve;
    // Applying the text again puts the bullets back and measures the block with the font read.
    setText(m_text);
    return true;
}

void TextItem::write(QDataStream &stream) const
{
    MergeItem::write(stream);
    // Same order as readBody; the constant qint8 and false fill the reserved and unused slots.
    stream << m_font << qint32(m_alignment) << m_vertical << m_bullets << qint8(0) << false
           << m_targetSize.width() << m_targetSize.height();
    writeStoredPath(stream, m_baselineCurve);
}

QSizeF TextItem::size() const
{
    if (!m_baselineCurve.isEmpty())
        return m_baselineCurve.boundingRect().size();
    return PathItem::size();
}

void TextItem::setSize(const QSizeF &target)
{
    if (!std::isfinite(target.width()) || !std::isfinite(target.height()))
        return;
    // A blank item keeps its placeholder path but still records the target size, which
    // updateExtent and later layouts can use.
    if (m_baselineCurve.isEmpty()) {
        const QSizeF current = size();
        if (!m_blank
            && !(fuzzyEqual(current.width(), target.width())
                 && fuzzyEqual(current.height(), target.height())))
            PathItem::setSize(target);
        m_targetSize = target;
        refresh();
        return;
    }
    const QRectF bounds = m_baselineCurve.boundingRect();
    if (fuzzyEqual(bounds.width(), target.width()) && fuzzyEqual(bounds.height(), target.height()))
        return;
    // A straight baseline has no extent across it; that axis keeps its scale.
    const double factorX = bounds.width() > 0.0 ? target.width() / bounds.width() : 1.0;
    const double factorY = bounds.height() > 0.0 ? target.height() / bounds.height() : 1.0;
    if (!std::isfinite(factorX) || !std::isfinite(factorY) || factorX <= 0.0 || factorY <= 0.0)
        return;
    const bool grows = factorX * factorY > 1.0;
    m_baselineCurve = QTransform::fromScale(factorX, factorY).map(m_baselineCurve);
    // layoutAlongCurve may have shrunk the font to fit; when the curve grows, the size set by the
    // user is restored before the new layout, which shrinks it again only if still needed.
    if (grows && glyphSize() < m_nominalSize) {
        QFont restored = m_font;
        restored.setPointSizeF(m_nominalSize);
        storeFont(restored);
    }
    markDirty();
    refresh();
}

void TextItem::setScale(const QPointF &factors)
{
    if (m_text.isEmpty()) {
        QApplication::beep();
        return;
    }
    const QPointF current = scale();
    if (fuzzyEqual(current.x(), factors.x()) && fuzzyEqual(current.y(), factors.y()))
        return;
    PathItem::setScale(factors);
    // The target follows the scaled path, so later extents keep the new size.
    m_targetSize = path().boundingRect().size();
    refresh();
}

void TextItem::setOutputMode(bool on)
{
    PathItem::setOutputMode(on);
    update();
}

bool TextItem::rebuild()
{
    // The flag is cleared before layout so a rebuild triggered during applyLayout does not repeat
    // this work.
    const bool relayout = m_pathDirty || !m_layoutValid;
    m_pathDirty = false;
    if (relayout) {
        if (!hasNonBlank(m_text)) {
            m_layout = QPainterPath();
        } else if (!m_baselineCurve.isEmpty()) {
            layoutAlongCurve();
            // The curve layout does its own applyLayout, path rebuild and notification, so nothing
            // below runs for it.
            return true;
        } else {
            QPainterPath outline = m_vertical ? verticalOutline() : horizontalOutline();
            m_pathOrigin = outline.boundingRect().topLeft();
            // The outline is moved so its ink starts at the item's origin; m_pathOrigin keeps the
            // offset.
            outline.translate(-m_pathOrigin);
            m_layout = outline;
        }
        m_layoutValid = true;
        // Forces applyLayout to hand the new layout to the base class instead of reusing the old
        // base path.
        m_basePathCurrent = false;
    }
    m_blank = m_layout.isEmpty();
    applyLayout();
    rebuildPath(false);
    if (!m_baselineCurve.isEmpty())
        notifyGeometry();
    else if (!m_blank)
        m_targetSize = path().boundingRect().size();
    return true;
}

QPainterPath TextItem::horizontalOutline() const
{
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    // widestLineWidth adds 1 to the widest line; removing it here lets the widest line fill the
    // block exactly.
    const double blockInnerWidth = m_blockWidth - 1.0;
    double baseline = m_metrics.ascent();
    const QStringList lines = m_text.split(QLatin1Char('\n'));
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString &line = lines.at(index);
        if (!line.isEmpty()) {
            const double width = lineWidth(index, line);
            QString drawn = line;
            double x = 0.0;
            // A glyph reaching left of its pen position would leave the block; drawing a blank in
            // front and shifting back by what it adds keeps the ink where the width counts it.
            if (m_metrics.leftBearing(firstCodePoint(line)) < 0.0) {
                drawn = QLatin1Char(' ') + line;
                x = width - textWidth(m_font, drawn);
            }
            const double room = blockInnerWidth - width;
            // AlignLeft keeps x; otherwise AlignRight takes the whole room and anything else
            // centres. A block of 101 and a line of 60 give room 40, so a centred line starts at
            // 20.
            if (!(m_alignment & Qt::AlignLeft) && room > 0.0)
                x += (m_alignment & Qt::AlignRight) ? room : room / 2.0;
            outline.addPath(m_metrics.outline(drawn, QPointF(x, baseline)));
        }
        // Empty lines draw nothing but still advance the baseline; each line adds one unit beyond
        // the font's line spacing.
        baseline += m_metrics.lineSpacing() + 1.0;
    }
    return outline;
}

QPainterPath TextItem::verticalOutline()
{
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    const LayoutFont metrics(withoutUnderline(m_font));
    const double lineSpacing = metrics.lineSpacing();
    double top = 0.0;
    const QList<uint> characters = m_text.toUcs4();
    // Newlines are skipped, so all lines stack into one column.
    for (uint character : characters) {
        if (character == '\n')
            continue;
        const QString glyph = codePointText(character);
        const QRectF ink = isBlankOrControl(character) ? QRectF() : metrics.inkRect(glyph);
        if (ink.isEmpty()) {
            top += lineSpacing;
            continue;
        }
        metrics.appendOutline(
            outline, glyph,
            QTransform::fromTranslate(-(ink.x() + ink.width() / 2.0), top - ink.y()));
        // With a line spacing of 20 and an ink height of 14, the next glyph starts 16 lower.
        top += ink.height() + lineSpacing / 10.0;
    }
    return outline;
}

void TextItem::layoutAlongCurve()
{
    QString line = m_text;
    // The curve carries a single line, so newlines become blanks.
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const ChordTable table(m_baselineCurve);
    const double length = table.length();

    // Shrinks the font in whole points until the text fits the curve or the smallest size is
    // reached. Widths scale with the size, so each step is measured without a new layout.
    double width = LayoutFont(withoutUnderline(m_font)).advance(line);
    double points = glyphSize() / unitsPerPoint;
    if (width > length) {
        long whole = std::lround(points);
        const long floor = long(smallestPointSize);
        while (width > length && whole > floor) {
            // Example: 24 points, width 300, curve length 200 gives round(24 × 200 / 300) = 16.
            // The clamp keeps it between the floor and 23, and the width scales to 200, which ends
            // the loop. Forcing at least one point down per step ensures the loop ends.
            const long next = std::clamp(std::lround(points * length / width), floor, whole - 1);
            width *= double(next) / points;
            points = double(next);
            whole = next;
        }
        // Only m_font shrinks; m_nominalSize keeps the chosen size for setSize to restore.
        QFont shrunk = m_font;
        shrunk.setPointSizeF(points * unitsPerPoint);
        storeFont(shrunk);
    }

    const LayoutFont metrics(withoutUnderline(m_font));
    double offset = 0.0;
    // Text longer than the curve after shrinking keeps offset 0 and runs from the start of the
    // curve.
    if (width < length) {
        if (m_alignment & Qt::AlignRight)
            offset = length - width;
        else if (m_alignment & Qt::AlignHCenter)
            offset = (length - width) / 2.0;
    }
    const double blankAdvance = metrics.advance(QStringLiteral(" "));
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    double advance = 0.0;
    const QList<uint> characters = line.toUcs4();
    for (uint character : characters) {
        if (isBlankOrControl(character)) {
            advance += blankAdvance;
            continue;
        }
        const QString glyph = codePointText(character);
        const double glyphWidth = metrics.advance(glyph);
        // Each glyph is placed by its centre: the point and angle are taken halfway along its
        // advance, then it is drawn from half its width back, so it sits tangent to the curve.
        const double at = offset + advance + glyphWidth / 2.0;
        const QPointF point = table.pointAtLength(at);
        QTransform place;
        place.translate(point.x(), point.y());
        place.rotate(-table.angleAtLength(at));
        place.translate(-glyphWidth / 2.0, 0.0);
        metrics.appendOutline(outline, glyph, place);
        advance += glyphWidth;
    }
    m_layout = outline;
    m_layoutValid = true;
    m_basePathCurrent = false;
    m_blank = m_layout.isEmpty();
    applyLayout();
    rebuildPath(false);
    notifyGeometry();
}

void TextItem::setBasePath(const QPainterPath &path)
{
    // Any outside change of the base path means the cached layout is no longer what the base class
    // holds.
    m_basePathCurrent = false;
    MergeItem::setBasePath(path);
}

void TextItem::applyLayout()
{
    const PathEffectParameters parameters = shownEffectParameters();
    // When the layout, effects and effect parameters are unchanged, only the path is rebuilt from
    // what the base class already has.
    if (m_basePathCurrent && m_appliedEffects == effects() && m_appliedParameters == parameters) {
        rebuildPath(true);
        return;
    }
    // Calls the base class directly so the override does not clear the flag just set.
    MergeItem::setBasePath(m_layout);
    m_basePathCurrent = true;
    m_appliedEffects = effects();
    m_appliedParameters = parameters;
}

void TextItem::setPenWidth(double width)
{
    if (!std::isfinite(width))
        return;
    // The pen is capped at an eighth of the glyph size: with a glyph size of 80, a request of 20
    // becomes 10.
    PathItem::setPenWidth(std::min(width, glyphSize() / 8.0));
}

void TextItem::setEffects(quint16 code)
{
    // Text on a curve follows the curve; mirroring would tear it off.
    if (!m_baselineCurve.isEmpty())
        code &= ~quint16(MirrorHorizontally | MirrorVertically);
    PathItem::setEffects(code);
}

QString TextItem::content() const
{
    QString plain = m_text;
    // The bullets that setText adds are not part of the user's content.
    plain.remove(QChar(bullet));
    return plain;
}

void TextItem::setContent(const QString &content)
{
    setText(content);
}

void TextItem::setFieldName(const QString &name)
{
    MergeItem::setFieldName(name);
    // Inside readBody the layout waits until the font and flags are read.
    if (!m_reading)
        refresh();
}

QRectF TextItem::boundingRect() const
{
    // Blank text is given a fixed square so it can still be seen, selected and hit.
    if (m_blank)
        return QRectF(0.0, 0.0, placeholderSize, placeholderSize);
    QRectF bounds = PathItem::boundingRect();
    if (!m_baselineCurve.isEmpty())
        bounds = bounds.united(curveRect());
    return bounds;
}

void TextItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (m_blank) {
        // The box only helps to find the item on screen; it never prints.
        if (isOutputMode())
            return;
        painter->setPen(Qt::NoPen);
        painter->setBrush(isSelected() ? QBrush(highlightColor())
                                       : QBrush(pen().color(), Qt::Dense4Pattern));
        painter->drawRect(QRectF(0.0, 0.0, placeholderSize, placeholderSize));
        return;
    }
    PathItem::paint(painter, option, widget);
    if (isSelected() && !isOutputMode() && !m_baselineCurve.isEmpty()) {
        // A zero-width pen draws the selected curve one device pixel wide at any zoom.
        painter->setPen(QPen(QBrush(Qt::red), 0.0));
        painter->setBrush(Qt::NoBrush);
        paintPath(painter, m_baselineCurve);
    }
}

QRectF TextItem::curveRect() const
{
    if (!m_baselineCurve.isEmpty())
        return m_baselineCurve.boundingRect();
    // Without a curve this falls back to the same rectangle as boundingRect.
    return itemRect();
}

CanvasItem *TextItem::clone(Layer *layer) const
{
    auto *copy = new TextItem(layer);
    copy->copyFrom(*this);
    copy->copyStringsFrom(*this);
    copy->storeFont(m_font);
    copy->m_nominalSize = m_nominalSize;
    copy->m_alignment = m_alignment;
    copy->m_vertical = m_vertical;
    copy->m_bullets = m_bullets;
    copy->m_baselineCurve = m_baselineCurve;
    // Assigned directly, not through setText, because the copied text already holds its bullets.
    copy->m_text = m_text;
    copy->markDirty();
    copy->refresh();
    // Set after refresh because rebuild overwrites m_targetSize with the new path size.
    copy->m_targetSize = m_targetSize;
    return copy;
}

QFont TextItem::font() const
{
    QFont shown = m_font;
    // Converts the glyph-unit size back to points for callers.
    shown.setPointSizeF(glyphSize() / unitsPerPoint);
    return shown;
}

void TextItem::setFont(const QFont &font)
{
    if (isLocked())
        return;
    const double asked = font.pointSizeF();
    // A zero or negative size keeps the current size while the other attributes change.
    const double points = asked > 0.0 ? clampedPoints(asked) : glyphSize() / unitsPerPoint;
    const double glyph = points * unitsPerPoint;
    // Only size, boldness (weight above Normal), italic, underline and family are compared; a font
    // differing only in other attributes is ignored.
    if (std::abs(glyph - glyphSize()) <= 1e-9
        && (font.weight() > QFont::Normal) == (m_font.weight() > QFont::Normal)
        && font.italic() == m_font.italic() && font.underline() == m_font.underline()
        && font.family() == m_font.family())
        return;
    QFont stored = font;
    stored.setPointSizeF(glyph);
    storeFont(stored);
    // A font set here becomes the nominal size that setSize restores after a curve layout has
    // shrunk it.
    m_nominalSize = glyph;
    markDirty();
    refresh();
}

void TextItem::editText()
{
    if (isLocked() || !s_textEditor)
        return;
    const QString before = content();
    const std::optional<QString> answer = s_textEditor(before);
    if (!answer)
        return;
    QString edited = *answer;
    // Trailing blanks and control characters, newlines included, are dropped before the text is
    // applied.
    while (!edited.isEmpty() && edited.back().unicode() <= 32)
        edited.chop(1);
    Scene *scene = canvasScene();
    if (!edited.isEmpty()) {
        setContent(edited);
        // Undo is recorded only when the visible content really changed and a scene exists.
        if (content() != before && scene)
            scene->pushOperation(new OpString(this, before));
        return;
    }
    if (!scene)
        return;
    // Clearing all text deletes the item: it leaves the scene and an undoable delete is recorded.
    scene->removeCanvasItem(this);
    scene->pushOperation(new OpDelete({this}));
}

void TextItem::setText(const QString &text)
{
    QString plain = text;
    plain.remove(QChar(bullet));
    // Truncation happens before bullets are added, so with bullets the text can exceed the limit
    // by one character per line.
    if (plain.size() > maximumTextLength) {
        // Never between the two halves of a surrogate pair.
        const bool splitsPair = plain.at(maximumTextLength).isLowSurrogate();
        plain.truncate(splitsPair ? maximumTextLength - 1 : maximumTextLength);
    }
    // With bullets on, "a\nb" becomes "•a\n•b".
    if (m_bullets) {
        QStringList lines = plain.split(QLatin1Char('\n'));
        for (QString &line : lines)
            line.prepend(QChar(bullet));
        plain = lines.join(QLatin1Char('\n'));
    }
    const bool wasEmpty = m_text.isEmpty();
    m_text = plain;
    markDirty();
    // Passing between empty and non-empty text switches output mode off.
    if (wasEmpty != m_text.isEmpty())
        setOutputMode(false);
    if (!m_reading)
        refresh();
}

void TextItem::setAlignment(int flags)
{
    if (flags == m_alignment)
        return;
    // Unlike markDirty, this keeps the cached line widths and the extent, since alignment only
    // moves lines inside the block.
    m_alignment = flags;
    m_pathDirty = true;
    m_layoutValid = false;
    m_widestLine = -1;
    update();
    if (!m_reading)
        refresh();
}

void TextItem::setVertical(bool vertical)
{
    if (vertical == m_vertical)
        return;
    m_vertical = vertical;
    markDirty();
    refresh();
}

void TextItem::setBullets(bool bullets)
{
    if (bullets == m_bullets)
        return;
    m_bullets = bullets;
    // The bullets are part of the text, so the text is set again.
    setText(m_text);
}

void TextItem::setBaselineCurve(const QPainterPath &curve)
{
    m_baselineCurve = curve;
    markDirty();
    // Calls rebuild directly rather than refresh, so a change of curve is laid out at once.
    rebuild();
}

void TextItem::getTextState(TextState &state) const
{
    getPathState(state.path);
    state.fieldName = fieldName();
    state.font = font();
    // Stored as a TextState code, while the item keeps Qt alignment flags.
    state.alignment = TextState::codeFromFlags(m_alignment);
    state.vertical = m_vertical;
    state.bullets = m_bullets;
}

void TextItem::applyTextState(const TextState &state, uint mask)
{
    // A locked item takes only the Locked bit of the path state, so it can still be unlocked.
    if (isLocked()) {
        applyPathState(state.path, mask & PathState::Locked);
        return;
    }
    // Font is applied before vertical, bullets and alignment, so their layouts use the new font.
    if (mask & TextState::FieldName)
        setFieldName(state.fieldName);
    if (mask & TextState::Font)
        setFont(state.font);
    if (mask & TextState::Vertical)
        setVertical(state.vertical);
    if (mask & TextState::Bullets)
        setBullets(state.bullets);
    if (mask & TextState::Alignment)
        setAlignment(TextState::flagsFromCode(state.alignment));
    applyPathState(state.path, mask);
    // A change of only the lock needs no new layout or position check.
    if (mask == PathState::Locked)
        return;
    refresh();
    // An item pushed off the poster's top or left edge is brought back to it.
    QPointF origin = strokeOrigin();
    const QRectF bounds = boundingRect();
    const QPointF start = origin;
    // Only an item lying wholly left of or above zero is moved, and only on that axis, to zero.
    if (origin.x() + bounds.right() < 0.0)
        origin.setX(0.0);
    if (origin.y() + bounds.bottom() < 0.0)
        origin.setY(0.0);
    if (origin != start) {
        // The scoped suspension covers the move so snapping does not shift the corrected origin.
        SnapSuspension suspension(canvasScene());
        setStrokeOrigin(origin);
    }
}

void TextItem::refresh()
{
    // Measuring first matters: updateExtent may set m_pathDirty when the block size changes.
    if (m_layoutDirty)
        updateExtent();
    if (m_pathDirty)
        rebuild();
}

double TextItem::textWidth(const QFont &font, const QString &text) const
{
    if (text.isEmpty())
        return 0.0;
    // The cached metrics are used only when the font equals the stored one, which storeFont keeps
    // true.
    const LayoutFont measured = font == m_font ? m_metrics : LayoutFont(font);
    double width = measured.advance(text);
    const double left = measured.leftBearing(firstCodePoint(text));
    // Negative bearings widen the result: an advance of 50 with a left bearing of −2 and a right
    // bearing of −3 gives 55.
    if (left < 0.0)
        width -= left;
    const double right = measured.rightBearing(lastCodePoint(text));
    if (right < 0.0)
        width -= right;
    return width;
}

double TextItem::widestLineWidth()
{
    // A non-negative m_widestLine marks the cached width as valid; every invalidation resets it to
    // −1.
    if (m_widestLine >= 0)
        return m_widestWidth;
    double widest = 0.0;
    int widestIndex = 0;
    if (!m_vertical) {
        const QStringList lines = m_text.split(QLatin1Char('\n'));
        // The per-line widths cached here are what lineWidth returns to horizontalOutline.
        m_lineWidths.clear();
        m_lineWidths.reserve(lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            const double width = textWidth(m_font, lines.at(i));
            m_lineWidths.append(width);
            if (width > widest) {
                widest = width;
                widestIndex = i;
            }
        }
    } else {
        const QList<uint> characters = m_text.toUcs4();
        for (uint character : characters) {
            if (character != '\n')
                widest = std::max(widest, textWidth(m_font, codePointText(character)));
        }
        if (widest == 0.0)
            widest = textWidth(m_font, QStringLiteral("M"));
    }
    if (widest > 0.0)
        widest += 1.0;
    m_widestWidth = widest;
    m_widestLine = widestIndex;
    return widest;
}

double TextItem::blockHeight()
{
    if (m_text.isEmpty())
        return m_vertical ? placeholderSize : m_metrics.height();
    const qsizetype lineCount = m_text.count(QLatin1Char('\n')) + 1;
    if (!m_vertical)
        return m_metrics.lineSpacing() * lineCount - m_metrics.leading();
    double top = 0.0, bottom = 0.0;
    bool any = false;
    const QList<uint> characters = m_text.toUcs4();
    for (uint character : characters) {
        if (character == '\n')
            continue;
        const QRectF ink = m_metrics.inkRect(codePointText(character));
        if (ink.isEmpty())
            continue;
        top = any ? std::min(top, ink.top()) : ink.top();
        bottom = any ? std::max(bottom, ink.bottom()) : ink.bottom();
        any = true;
    }
    // The topmost ink edge of any glyph is kept in m_columnTop as a side effect.
    m_columnTop = top;
    // Each line counts as one column-height: ink extent plus ten percent, never below the
    // placeholder size.
    return std::max(1.1 * (bottom - top), placeholderSize) * lineCount;
}

void TextItem::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2) {
        editText();
        event->accept();
        return;
    }
    MergeItem::keyPressEvent(event);
}

void TextItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // Only a plain left double-click on a selectable item edits; anything else goes to the base
    // class.
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier
        && (flags() & ItemIsSelectable)) {
        event->accept();
        editText();
        return;
    }
    MergeItem::mouseDoubleClickEvent(event);
}

QVariant TextItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    const QVariant result = MergeItem::itemChange(change, value);
    if (change == ItemSelectedHasChanged && !value.toBool()) {
        // A deselected item that still holds the mouse grab releases it.
        if (QGraphicsScene *graphicsScene = scene();
            graphicsScene && graphicsScene->mouseGrabberItem() == this)
            ungrabMouse();
    }
    return result;
}

void TextItem::updateExtent()
{
    m_layoutDirty = false;
    const double width = std::max(widestLineWidth(), placeholderSize);
    const double height = blockHeight();
    if (fuzzyEqual(width, m_blockWidth) && fuzzyEqual(height, m_blockHeight)) {
        // An unchanged block skips invalidation, but listeners are still told about the geometry.
        notifyGeometry();
        return;
    }
    if (width > m_blockWidth || height > m_blockHeight)
        update();
    m_blockWidth = width;
    m_blockHeight = height;
    // A new block size invalidates the layout and the widest-line cache, so the next rebuild lays
    // the text out again.
    m_pathDirty = true;
    m_layoutValid = false;
    m_widestLine = -1;
    notifyGeometry();
}

double TextItem::lineWidth(qsizetype index, const QString &line) const
{
    // The cache may be empty after markDirty or storeFont; the width is then measured on the spot.
    return index < m_lineWidths.size() ? m_lineWidths.at(index) : textWidth(m_font, line);
}

void TextItem::markDirty()
{
    // The cached widths are cleared here because a text change makes them stale.
    m_lineWidths.clear();
    m_layoutDirty = true;
    m_pathDirty = true;
    m_layoutValid = false;
    m_widestLine = -1;
}

void TextItem::storeFont(const QFont &font)
{
    m_font = font;
    m_lineWidths.clear();
    // Files hold the stretch of an unstretched font as 100, as other writers of the format do.
    if (m_font.stretch() == QFont::AnyStretch)
        m_font.setStretch(QFont::Unstretched);
    // Metrics are rebuilt with every font change; setting m_font anywhere else would let textWidth
    // and the layouts measure with an old font.
    m_metrics = LayoutFont(m_font);
}

void TextItem::notifyGeometry()
{
    // Without a scene the change goes unreported.
    if (Scene *scene = canvasScene())
        scene->itemGeometryChanged(this);
}
