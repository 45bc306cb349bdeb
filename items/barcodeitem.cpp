/*
 * Draws a barcode as a canvas item whose outline path is the encoded symbol, or a hollow frame
 * when encoding fails. Every change to what it encodes (reading, setProperties, merged values,
 * content edits) ends in rebuild, which encodes with the shared settings and lays the symbol out.
 * Three flags gate rebuild: m_configured until properties exist, m_deferRebuild while the base
 * class changes content during a larger update, and m_valid after a failure until a later update
 * resets it. Editing goes through a static editor callback and pushes an OpBarcode undo step that
 * records the state before the change.
 */
#include "barcodeitem.h"

#include "document/file/boundedread.h"
#include "document/scene.h"
#include "items/barcode/barcodeencoding.h"
#include "items/barcode/barcodeengine.h"
#include "items/barcode/barcodelayout.h"
#include "items/barcode/barcodesymbology.h"
#include "items/undo/opbarcode.h"
#include "platform/dialogs.h"

#include <QDataStream>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>

namespace {

// A stored font larger than this is damage, not a choice.
constexpr double largestStoredFontSize = 100000.0;
// The fall-back frame's line, as a share of the frame's shorter side.
constexpr double fallBackLineShare = 0.03;

// The odd-even rule leaves a ring between the two rectangles; a 10 × 4 outline gets a line of 4 ×
// 0.03 = 0.12 on each side.
QPainterPath frameOutline(const QRectF &outer)
{
    const double line = std::min(outer.width(), outer.height()) * fallBackLineShare;
    QPainterPath frame;
    frame.setFillRule(Qt::OddEvenFill);
    frame.addRect(outer);
    frame.addRect(outer.adjusted(line, line, -line, -line));
    return frame;
}

// Created on first use: the settings object may hand its values over while the program's globals
// are still being constructed.
BarcodeSettings &sharedSettings()
{
    // Every item reads this one copy, so a change through setSettings affects the next rebuild of
    // any item.
    static BarcodeSettings settings;
    return settings;
}

} // namespace

// Shared by all barcode items; while it is empty, F2, double-click and editProperties do nothing.
BarcodeItem::Editor BarcodeItem::s_editor;

BarcodeItem::BarcodeItem(Layer *layer)
    : MergeItem(layer)
{
    setPen(QPen(brush(), 0.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    setBrushStyle(Qt::SolidPattern);
}

void BarcodeItem::setSettings(const BarcodeSettings &settings)
{
    sharedSettings() = settings;
}

BarcodeSettings BarcodeItem::settings()
{
    return sharedSettings();
}

void BarcodeItem::setEditor(Editor editor)
{
    s_editor = std::move(editor);
}

// The type follows m_symbology, so changing the symbology can switch an item between the two
// types.
int BarcodeItem::type() const
{
    return BarcodeSymbology::isTwoDimensional(m_symbology) ? TwoDBarcodeItemType
                                                           : LinearBarcodeItemType;
}

CanvasItem *BarcodeItem::clone(Layer *layer) const
{
    // The copy takes the current outline instead of rebuilding, so cloning never encodes and never
    // shows an error box.
    auto *copy = new BarcodeItem(layer);
    copy->copyStringsFrom(*this);
    copy->m_symbology = m_symbology;
    copy->m_valid = m_valid;
    copy->m_printText = m_printText;
    copy->m_font = m_font;
    copy->m_textAbove = m_textAbove;
    copy->m_textAlignment = m_textAlignment;
    copy->m_checkDigit = m_checkDigit;
    copy->m_ratio = m_ratio;
    copy->m_ecLevel = m_ecLevel;
    copy->m_columns = m_columns;
    copy->m_rows = m_rows;
    copy->m_configured = m_configured;
    copy->setBasePath(currentPath());
    copy->copyFrom(*this);
    return copy;
}

bool BarcodeItem::readBody(QDataStream &stream, uint version)
{
    // The base reading may set the content, and that content would otherwise be encoded with
    // fields that are not read yet.
    m_deferRebuild = true;
    const bool read = MergeItem::readBody(stream, version);
    m_deferRebuild = false;
    if (!read) {
        // On failure, type() still reflects whatever m_symbology held before this read.
        if (type() == LinearBarcodeItemType)
            CanvasItem::setScale(QPointF(1.0, 0.5));
        return false;
    }
    qint32 symbology = 0, textAlignment = 0, ecLevel = 0, columns = 0, rows = 0;
    bool valid = true, printText = false, textAbove = false, checkDigit = false;
    QFont font;
    QString ratio;
    // This order must match write field for field.
    stream >> symbology >> valid >> printText;
    if (stream.status() != QDataStream::Ok
        || !BoundedRead::readFont(stream, font, largestStoredFontSize))
        return false;
    stream >> textAbove >> textAlignment >> checkDigit;
    if (stream.status() != QDataStream::Ok || !BoundedRead::readString(stream, ratio))
        return false;
    stream >> ecLevel >> columns >> rows;
    if (stream.status() != QDataStream::Ok)
        return false;

    // Fields are assigned only once every value has been read, so a truncated stream leaves the
    // item unchanged.
    m_symbology = symbology;
    m_printText = printText;
    m_font = font;
    m_textAbove = textAbove;
    m_textAlignment = textAlignment;
    m_checkDigit = checkDigit;
    m_ratio = ratio;
    m_ecLevel = ecLevel;
    m_columns = columns;
    m_rows = rows;
    m_configured = true;
    // Reading tries anew even when the symbol could not be built when it was saved; a stored
    // failure would otherwise leave an item with no outline, invisible and out of reach.
    m_valid = true;
    // The default aspect of linear barcodes goes under the stored transform, which the common
    // reading code applies next, so a stored size is kept.
    if (type() == LinearBarcodeItemType)
        CanvasItem::setScale(QPointF(1.0, 0.5));
    // Built before the common reading code places the item by its bounding rectangle.
    rebuild();
    return true;
}

void BarcodeItem::write(QDataStream &stream) const
{
    MergeItem::write(stream);
    // m_valid is written but ignored on reading, which always tries the symbol again.
    stream << qint32(m_symbology) << m_valid << m_printText << m_font << m_textAbove
           << qint32(m_textAlignment) << m_checkDigit << m_ratio << qint32(m_ecLevel)
           << qint32(m_columns) << qint32(m_rows);
}

bool BarcodeItem::rebuild()
{
    // The three flags above block encoding; a blocked call reports failure without changing the
    // path.
    if (!m_valid || !m_configured || m_deferRebuild)
        return false;
    // An empty content becomes a blank, which is stored as the item's text.
    if (content().isEmpty())
        MergeItem::setContent(QStringLiteral(" "));

    BarcodeRequest request;
    request.symbology = m_symbology;
    request.content = content();
    request.checkDigit = m_checkDigit;
    request.ecLevel = m_ecLevel;
    request.columns = m_columns;
    request.rows = m_rows;
    const BarcodeSymbol symbol = BarcodeEngine::encode(request, sharedSettings());
    if (!symbol.isValid()) {
        // A length mismatch is only a warning; every other failure is shown as critical. Both
        // paths fall back to the frame.
        if (symbol.failure == BarcodeSymbol::Failure::LengthMismatch)
            Dialogs::warning(nullptr, symbol.errorTitle, symbol.errorText);
        else
            Dialogs::critical(nullptr, symbol.errorTitle, symbol.errorText);
        // fallBack clears m_valid, so later rebuilds do nothing until reading, setProperties or
        // mergeValue sets it again.
        fallBack();
        return false;
    }

    BarcodeTextOptions text;
    text.printText = m_printText;
    text.font = m_font;
    text.textAbove = m_textAbove;
    text.alignment = m_textAlignment;
    text.text = BarcodeEncoding::displayText(content());
    // The solid brush is set again so that the bars are filled after any change to the brush
    // style.
    setBrushStyle(Qt::SolidPattern);
    setBasePath(BarcodeLayout::symbolPath(symbol, type() == TwoDBarcodeItemType, text));
    rebuildPath(true);
    return true;
}

void BarcodeItem::fallBack()
{
    // The old outline's extent, or the symbol frame when there never was one, so that the item
    // stays visible and can be selected.
    QRectF outline = currentPath().boundingRect();
    // An empty or degenerate old outline, such as on the first failed build, uses the full symbol
    // frame.
    if (!(outline.width() > 0.0) || !(outline.height() > 0.0))
        outline = BarcodeLayout::frame();
    setBasePath(frameOutline(outline));
    rebuildPath(true);
    m_valid = false;
}

void BarcodeItem::setScale(const QPointF &factors)
{
    // Square kinds keep equal factors: from (1, 1), a request for (2, 1.1) changes x more, so both
    // become 2. Ties go to x.
    if (!BarcodeSymbology::isSquare(m_symbology)) {
        MergeItem::setScale(factors);
        return;
    }
    const QPointF current = scale();
    const double changeX = std::abs(factors.x() - current.x());
    const double changeY = std::abs(factors.y() - current.y());
    const double both = changeX >= changeY ? factors.x() : factors.y();
    MergeItem::setScale(QPointF(both, both));
}

// Only the Invert and OutlineFrame bits of the code survive.
void BarcodeItem::setEffects(quint16 code)
{
    // Mirroring, the shadow and the geometric effects would make the symbol unreadable.
    MergeItem::setEffects(code & (Invert | OutlineFrame));
}

void BarcodeItem::setContent(const QString &content)
{
    // An unchanged content does not encode again, so it cannot bring up the same error box twice.
    if (content == this->content())
        return;
    MergeItem::setContent(content);
    // Symbology 0 means no kind has been chosen yet, so there is nothing to encode.
    if (m_symbology != 0 && !m_deferRebuild)
        rebuild();
}

// A non-zero result from the base is passed on as it is. Otherwise the item gets a fresh try, and
// 2 reports that encoding failed.
int BarcodeItem::mergeValue(const QString &name, const QString &value)
{
    m_deferRebuild = true;
    const int result = MergeItem::mergeValue(name, value);
    m_deferRebuild = false;
    if (result != 0)
        return result;
    m_valid = true;
    return rebuild() ? 0 : 2;
}

BarcodeProperties BarcodeItem::properties() const
{
    BarcodeProperties properties;
    properties.symbology = m_symbology;
    properties.content = content();
    properties.checkDigit = m_checkDigit;
    properties.printText = m_printText;
    properties.font = m_font;
    properties.textAbove = m_textAbove;
    properties.textAlignment = m_textAlignment;
    properties.ratio = m_ratio;
    properties.ecLevel = m_ecLevel;
    properties.columns = m_columns;
    properties.rows = m_rows;
    return properties;
}

bool BarcodeItem::setProperties(const BarcodeProperties &properties)
{
    const bool wasSquare = BarcodeSymbology::isSquare(m_symbology);
    m_deferRebuild = true;
    // The content is set while rebuilds are deferred, so it is not encoded under the old
    // symbology.
    MergeItem::setContent(properties.content);
    m_deferRebuild = false;
    m_symbology = properties.symbology;
    m_checkDigit = properties.checkDigit;
    m_printText = properties.printText;
    m_font = properties.font;
    m_textAbove = properties.textAbove;
    m_textAlignment = properties.textAlignment;
    m_ratio = properties.ratio;
    m_ecLevel = properties.ecLevel;
    m_columns = properties.columns;
    m_rows = properties.rows;
    m_configured = true;
    // A symbol that becomes square is scaled equally from now on.
    if (!wasSquare && BarcodeSymbology::isSquare(m_symbology)) {
        const double factor = scale().x();
        CanvasItem::setScale(QPointF(factor, factor));
    }
    m_valid = true;
    return rebuild();
}

// Does nothing for locked items, without an editor, when the dialog is cancelled, or when the
// answer equals the current properties.
void BarcodeItem::editProperties()
{
    if (isLocked() || !s_editor)
        return;
    const BarcodeProperties before = properties();
    const QPointF scaleBefore = scale();
    const QPointF positionBefore = position();
    const std::optional<BarcodeProperties> answer = s_editor(before);
    if (!answer || *answer == before)
        return;
    setProperties(*answer);
    // The old position is restored after the new path and scale are applied, so the item does not
    // move when it is edited.
    setPosition(positionBefore);
    if (Scene *scene = canvasScene())
        scene->pushOperation(new OpBarcode(this, before, scaleBefore, positionBefore));
}

void BarcodeItem::keyPressEvent(QKeyEvent *event)
{
    // F2 is taken here only when an editor exists; otherwise the base class handles the key.
    if (event->key() == Qt::Key_F2 && s_editor) {
        editProperties();
        event->accept();
        return;
    }
    MergeItem::keyPressEvent(event);
}

void BarcodeItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // Only a plain left double-click on a selectable item opens the editor; anything else goes to
    // the base class.
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier
        && (flags() & ItemIsSelectable) && s_editor) {
        event->accept();
        editProperties();
        return;
    }
    MergeItem::mouseDoubleClickEvent(event);
}
