#pragma once

#include "document/units.h"

#include <QDateTime>
#include <QMarginsF>
#include <QWidget>

#include <optional>

class DisplayView;
class QGraphicsItem;
class Ruler;
class Scene;

// One open poster: its scene, the view on it and two rulers, and the file it was read from or
// saved to.
class Tab : public QWidget
{
    Q_OBJECT

public:
    static constexpr int rulerThickness = 20;

    Tab(const QSizeF &size, int orientation, const std::optional<QMarginsF> &margins,
        millimeters paperWidth, QWidget *parent = nullptr);
    ~Tab() override;

    Scene *scene() const { return m_scene; }
    DisplayView *view() const { return m_view; }
    Ruler *horizontalRuler() const { return m_horizontalRuler; }
    Ruler *verticalRuler() const { return m_verticalRuler; }

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    QDateTime fileTime() const { return m_fileTime; }
    // Saved: written or read successfully, and nothing changed since.
    bool isSaved() const;
    void setSaved(bool saved);
    bool isBanner() const { return m_banner; }
    void setBanner(bool banner) { m_banner = banner; }

    // Reads a poster file into this tab's scene; on failure the reason is in errorString().
    bool load(const QString &path);
    // Writes the scene to the tab's file atomically: a failed write leaves the old file intact.
    bool save();
    QString errorString() const { return m_errorString; }
    // The file's modification time and existence as this tab last saw them.
    void rememberFileTime();

    // Grid, margins and output state from the settings, as for a newly connected tab.
    void applySettings();
    void applyUnits();
    void showRulers(bool show);
    bool canExportToVff() const;

    double zoom() const;
    void zoomIn();
    void zoomOut();
    void zoomToWindow();

Q_SIGNALS:
    void updateActionsSignal();
    void updateLayerActionsSignal();
    void zoomChangedSignal(qreal zoom);
    void selectionChangedSignal();
    void statusSignal(QGraphicsItem *pItem);
    void undoEnableSignal(bool bEnable);
    void redoEnableSignal(bool bEnable);
    void addTabSignal(QString fileName);
    void fileChanged(QString path);

public Q_SLOTS:
    // Adds a dropped picture file at `pos`: an SVG document becomes a symbol, any other picture
    // a bitmap fitted to the poster. Tells the user when the file is neither.
    bool addImage(const QString &fileName, const QPointF &pos);
    void zoomChangedSlot(qreal zoom);
    void sizeChangedSlot();
    void selectionChangedSlot();
    void ensureVisibleSlot(const QRectF &rect);
    void ensureVisibleSlot(const QGraphicsItem *item);
    void updateView();
    void updateRulerOffset();
    void updateRulerSelection();

private:
    void createLayout();
    void connectScene();
    void applyPosterSize();

    Scene *m_scene = nullptr;
    DisplayView *m_view = nullptr;
    Ruler *m_horizontalRuler = nullptr;
    Ruler *m_verticalRuler = nullptr;
    QString m_fileName;
    QDateTime m_fileTime;
    bool m_saved = false;
    bool m_banner = false;
    QString m_errorString;
};
