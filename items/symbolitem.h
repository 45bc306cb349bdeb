#pragma once

#include "document/canvasitem.h"

#include <QByteArray>
#include <QColor>
#include <QGraphicsSvgItem>

// A clip-art picture kept as its SVG document. The renderer always gets a prepared copy of the
// stored bytes (inflated, recoloured to the ink and paper of the moment, without external
// references); the stored bytes never change, so they are saved exactly as they were loaded.
class SymbolItem : public QGraphicsSvgItem, public CanvasItem
{
public:
    explicit SymbolItem(Layer *layer);

    using CanvasItem::rotation;
    using CanvasItem::scale;
    using CanvasItem::setRotation;
    using CanvasItem::setScale;

    int type() const override { return SymbolItemType; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    QByteArray svgData() const { return m_svgData; }
    // Renders the stored bytes; false when they do not give a drawable picture.
    bool renderSvg();
    // Stores the bytes only when they render.
    bool setSvgData(const QByteArray &bytes);
    // Stores the bytes and renders them, telling the user when they do not render; on success the
    // symbol is scaled down to fit `maxSize` (no limit when a component is negative or null).
    bool setSvgBytes(const QByteArray &bytes, const QSizeF *maxSize);
    // Loads a file without telling the user on failure. A missing file is tried again with every
    // "-" of its name turned into "_".
    bool loadSvgFile(const QString &fileName, const QSizeF *maxSize);

    CanvasItem *clone(Layer *layer) const override;
    bool readBody(QDataStream &stream, uint version) override;
    void write(QDataStream &stream) const override;
    QSizeF size() const override;
    void setSize(const QSizeF &size) override;
    void setOutputMode(bool on) override;
    bool rebuild() override;
    void normalizeTransform() override;

    // How often the stored bytes were handed to the renderer; for the benchmark.
    int renderCount() const { return m_renderCount; }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    bool render(const QByteArray &bytes);
    bool hasDrawableSize() const;
    void fitTo(const QSizeF *maxSize);

    QByteArray m_svgData;
    // The colours the current picture was rendered with, so that a change of output mode that
    // keeps them does not parse the document again.
    QColor m_renderedInk;
    QColor m_renderedPaper;
    bool m_rendered = false;
    int m_renderCount = 0;
};
