#pragma once

#include "items/layoutfont.h"
#include "items/mergeitem.h"

#include <QFont>
#include <QPainterPath>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

struct TextState;

// A text turned into a vector outline. The text is laid out with the item's font in lines (left,
// centred or right aligned, optionally with a bullet before each line), as a vertical column of
// characters, or along the item's baseline curve; the outline then goes through the path effects
// and is drawn as any path item. The outline is always rebuilt from the text, font, flags and
// curve, never edited directly.
class TextItem : public MergeItem
{
public:
    // Asks the user for a new text, starting from the current one; no answer when cancelled.
    using TextEditor = std::function<std::optional<QString>(const QString &current)>;

    // Font sizes the user can choose, in points.
    static constexpr double smallestPointSize = 6.0;
    static constexpr double largestPointSize = 2592.0;
    // Poster units (millimetres) per point.
    static constexpr double unitsPerPoint = 25.4 / 72.0;
    // The size of the box a text without visible characters shows.
    static constexpr double placeholderSize = 10.0;
    // The longest text an item holds, in UTF-16 code units, bullets not counted: ten times what
    // the editor accepts, far beyond any poster, and short enough to lay out at once. A longer
    // text from a merge or a program is cut; a record holding one is damaged.
    static constexpr qsizetype maximumTextLength = 20000;

    explicit TextItem(Layer *layer);

    int type() const override { return TextItemType; }

    // Installs the editor that editText() runs; the main window installs its dialog.
    static void setTextEditor(TextEditor editor);

    QRectF itemRect() const override;
    bool readBody(QDataStream &stream, uint version) override;
    void write(QDataStream &stream) const override;
    QSizeF size() const override;
    void setSize(const QSizeF &size) override;
    void fitAsNewItem(const QSizeF &) override {}
    void setScale(const QPointF &scale) override;
    void setOutputMode(bool on) override;
    bool rebuild() override;
    void setBasePath(const QPainterPath &path) override;
    bool hasWidth() const override { return !m_text.isEmpty(); }
    bool hasHeight() const override { return !m_text.isEmpty(); }
    void setPenWidth(double width) override;
    void setEffects(quint16 code) override;
    QString content() const override;
    void setContent(const QString &content) override;
    qsizetype maximumContentLength() const override { return maximumTextLength; }
    void setFieldName(const QString &name) override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    virtual QRectF curveRect() const;
    CanvasItem *clone(Layer *layer) const override;
    virtual void layoutAlongCurve();
    bool hasFont() const override { return true; }
    // The font with its size in points.
    QFont font() const override;
    // Takes the font with its size in points, limited to the sizes the user can choose.
    void setFont(const QFont &font) override;
    // Lets the user edit the text; records the change, or the deletion of an emptied item.
    virtual void editText();

    QString text() const { return m_text; }
    void setText(const QString &text);
    int alignment() const { return m_alignment; }
    void setAlignment(int flags);
    bool isVertical() const { return m_vertical; }
    void setVertical(bool vertical);
    bool hasBullets() const { return m_bullets; }
    void setBullets(bool bullets);
    QPainterPath baselineCurve() const { return m_baselineCurve; }
    void setBaselineCurve(const QPainterPath &curve);
    // The glyph size in poster units that the font holds, and the one asked for.
    double glyphSize() const { return m_font.pointSizeF(); }
    double nominalSize() const { return m_nominalSize; }
    QSizeF targetSize() const { return m_targetSize; }
    // Whether the text shows any ink; a text without it shows a placeholder box.
    bool isBlank() const { return m_blank; }

    void getTextState(TextState &state) const;
    void applyTextState(const TextState &state, uint mask);
    // Brings the block measures and the outline up to date.
    void refresh();
    // The width of a line's ink box with the font, overhanging bearings included.
    double textWidth(const QFont &font, const QString &text) const;
    double widestLineWidth();
    double blockHeight();
    double blockWidth() const { return m_blockWidth; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void updateExtent();
    void markDirty();
    void storeFont(const QFont &font);
    QPainterPath horizontalOutline() const;
    QPainterPath verticalOutline();
    void notifyGeometry();
    void applyLayout();
    double lineWidth(qsizetype index, const QString &line) const;

    static TextEditor s_textEditor;

    // The point size holds the glyph size in poster units.
    QFont m_font;
    LayoutFont m_metrics;
    double m_nominalSize = 0.0;
    int m_alignment = Qt::AlignTop;
    bool m_vertical = false;
    bool m_bullets = false;
    QSizeF m_targetSize{-1.0, -1.0};
    QPainterPath m_baselineCurve;
    QString m_text;
    int m_widestLine = -1;
    double m_widestWidth = 0.0;
    bool m_layoutDirty = true;
    bool m_pathDirty = true;
    double m_blockWidth = placeholderSize;
    double m_blockHeight = placeholderSize;
    QPointF m_pathOrigin;
    double m_columnTop = 0.0;
    bool m_blank = true;
    // Set while a record is read: the text is applied once every field is known.
    bool m_reading = false;
    // The laid-out outline before the effects, kept so that effects alone need no new layout.
    QPainterPath m_layout;
    bool m_layoutValid = false;
    // The effects the layout was last shaped with: the same layout under the same effects gives
    // the same path, so a rebuild that changes neither (as after reading a record) keeps it.
    bool m_basePathCurrent = false;
    quint16 m_appliedEffects = 0;
    PathEffectParameters m_appliedParameters;
    // The widths of the lines as measured for the block, which the layout needs again.
    QList<double> m_lineWidths;
};
