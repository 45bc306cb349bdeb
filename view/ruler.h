#pragma once

#include "document/units.h"

#include <QColor>
#include <QWidget>

// A ruler along one side of a poster view: tick marks and numbers in the display unit, the part
// beyond the poster's end shaded, and markers where the selection starts and ends. It knows
// nothing of scenes; the tab tells it what it shows.
class Ruler : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(Qt::Orientation orientation READ orientation)
    Q_PROPERTY(int units READ units WRITE setUnits)
    Q_PROPERTY(qreal size READ size WRITE setSize)
    Q_PROPERTY(qreal documentSize READ documentSize WRITE setDocumentSize)
    Q_PROPERTY(int zeroPosition READ zeroPosition WRITE setZeroPosition)
    Q_PROPERTY(QColor shadedColor READ shadedColor WRITE setShadedColor)
    Q_PROPERTY(QColor selectionColor READ selectionColor WRITE setSelectionColor)
    Q_PROPERTY(int selectionMarkerWidth READ selectionMarkerWidth WRITE setSelectionMarkerWidth)
    Q_PROPERTY(QColor tickmarksColor READ tickmarksColor WRITE setTickmarksColor)

public:
    Ruler(Qt::Orientation orientation, int units, QWidget *parent = nullptr);

    Qt::Orientation orientation() const { return m_orientation; }
    int units() const { return m_units; }
    void setUnits(int units);
    qreal size() const { return m_size; }
    void setSize(qreal size);
    qreal documentSize() const { return m_documentSize; }
    void setDocumentSize(qreal size);
    // The screen position of the scene origin; only positions before the ruler's start count.
    int zeroPosition() const { return -m_offset; }
    void setZeroPosition(int position);
    QColor shadedColor() const { return m_shadedColor; }
    void setShadedColor(const QColor &color);
    QColor selectionColor() const { return m_selectionColor; }
    void setSelectionColor(const QColor &color);
    int selectionMarkerWidth() const { return m_selectionMarkerWidth; }
    void setSelectionMarkerWidth(int width);
    QColor tickmarksColor() const { return m_tickmarksColor; }
    void setTickmarksColor(const QColor &color);
    void setThickness(int pixels);

    int step() const { return m_step; }
    int subdivisions() const { return m_subdivisions; }
    int selectionStart() const { return m_selectionStart; }
    int selectionEnd() const { return m_selectionEnd; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(16, 16); }
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The length of a tick in tenths of the ruler's thickness.
    static int tickLength(int index, int subdivisions);

public Q_SLOTS:
    void translateRuler(QPoint pos);
    void setSelectionStart(int iPos);
    void setSelectionStart(QPoint pos);
    void setSelectionEnd(int iPos);
    void setSelectionEnd(QPoint pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int length() const;
    int thickness() const;
    qreal pixelsPerUnit() const;
    void updateLayout();
    void paintShade(QPainter &painter, int offset) const;
    void paintSelectionMarker(QPainter &painter, int position) const;
    void paintTicks(QPainter &painter, int offset) const;
    void paintNumbers(QPainter &painter, int offset) const;
    void paintTickLine(QPainter &painter, int position, int tickLength) const;

    Qt::Orientation m_orientation;
    int m_units = UnitsInches;
    qreal m_size;
    qreal m_documentSize;
    int m_offset = 0;
    int m_selectionStart = 0;
    int m_selectionEnd = 0;
    QColor m_shadedColor = Qt::gray;
    QColor m_selectionColor = Qt::green;
    int m_selectionMarkerWidth = 3;
    QColor m_tickmarksColor = Qt::black;
    int m_step = 0;
    int m_subdivisions = 0;
};
