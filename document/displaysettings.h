#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>

// What the poster model reads of the user's settings: the display unit, the colours, the grid
// spacing and snapping. The program's settings object keeps it up to date, so the model never
// reads the settings file and builds and runs without the rest of the program.
class DisplaySettings
{
public:
    static DisplaySettings &instance();
    void restoreDefaults() { *this = DisplaySettings(); }

    int units() const { return m_units; }
    void setUnits(int units) { m_units = units; }

    // While output colours are on (a print or an export is being drawn), paper is white and ink
    // black whatever the user chose.
    QColor paperColor() const { return m_outputColors ? QColor(Qt::white) : m_paperColor; }
    void setPaperColor(const QColor &color) { m_paperColor = color; }
    QColor inkColor() const { return m_outputColors ? QColor(Qt::black) : m_inkColor; }
    void setInkColor(const QColor &color) { m_inkColor = color; }
    // The colours the user chose, whether output colours are on or not.
    QColor chosenPaperColor() const { return m_paperColor; }
    QColor chosenInkColor() const { return m_inkColor; }
    bool isOutputColors() const { return m_outputColors; }
    void setOutputColors(bool on) { m_outputColors = on; }

    QColor gridColor() const { return m_gridColor; }
    void setGridColor(const QColor &color) { m_gridColor = color; }
    QColor marginColor() const { return m_marginColor; }
    void setMarginColor(const QColor &color) { m_marginColor = color; }
    QColor primarySelectionColor() const { return m_primarySelectionColor; }
    void setPrimarySelectionColor(const QColor &color) { m_primarySelectionColor = color; }
    QColor secondarySelectionColor() const { return m_secondarySelectionColor; }
    void setSecondarySelectionColor(const QColor &color) { m_secondarySelectionColor = color; }
    QColor groupSelectionColor() const { return m_groupSelectionColor; }
    void setGroupSelectionColor(const QColor &color) { m_groupSelectionColor = color; }
    QColor multipleSelectionColor() const { return m_multipleSelectionColor; }
    void setMultipleSelectionColor(const QColor &color) { m_multipleSelectionColor = color; }

    // Whether pictures keep their colours; otherwise they become two-colour bitmaps when loaded.
    bool isColorGraphics() const { return m_colorGraphics; }
    void setColorGraphics(bool color) { m_colorGraphics = color; }

    // The grid spacing of the current unit, in millimetres.
    QSizeF gridSpacing() const { return m_gridSpacing; }
    void setGridSpacing(const QSizeF &spacing) { m_gridSpacing = spacing; }
    bool isSnapToGrid() const { return m_snapToGrid; }
    void setSnapToGrid(bool snap) { m_snapToGrid = snap; }
    // Snaps each coordinate to origin + spacing x n when snapping is on; otherwise returns the
    // point unchanged. Halves round up.
    QPointF snapToGrid(const QPointF &point, const QPointF &origin) const;

private:
    DisplaySettings() = default;

    int m_units = 0;
    QColor m_paperColor = Qt::white;
    QColor m_inkColor = Qt::black;
    QColor m_gridColor = QColor(180, 178, 176, 153);
    QColor m_marginColor = QColor(0, 255, 255, 255);
    QColor m_primarySelectionColor = QColor(0, 209, 255, 128);
    QColor m_secondarySelectionColor = QColor(0, 209, 255, 64);
    QColor m_groupSelectionColor = QColor(0, 209, 255, 64);
    QColor m_multipleSelectionColor = QColor(255, 255, 255, 0);
    QSizeF m_gridSpacing = QSizeF(12.7, 12.7);
    bool m_snapToGrid = false;
    bool m_outputColors = false;
    bool m_colorGraphics = true;
};
