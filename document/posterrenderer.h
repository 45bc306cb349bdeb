#pragma once

#include <QBrush>
#include <QList>
#include <QRectF>
#include <QTransform>

class QGraphicsItem;
class QPainter;
class Scene;

// Paints a poster the way it leaves the program: printing, export, the command-line renderer
// and the file preview all paint through this class, so they cannot drift apart.
//
// For its lifetime the renderer holds the scene in output mode: paper white and ink black, no
// grid, margin lines, background picture, paper-width strip, selection marks or grips. The
// scene's grey background is off, so nothing is painted outside the poster; the paper is painted
// white where the rendered rectangle meets the poster. A caller that paints many bands or
// sections keeps one renderer, because switching the mode re-renders some items. The selection
// is cleared meanwhile and put back, with the scene's other state, when the renderer goes.
//
// Items are painted as the printer receives them: antialiasing off, smooth pixmaps.
class PosterRenderer
{
public:
    explicit PosterRenderer(Scene *scene);
    ~PosterRenderer();
    PosterRenderer(const PosterRenderer &) = delete;
    PosterRenderer &operator=(const PosterRenderer &) = delete;

    // Whether render() paints the paper white first, or the caller knows the pixels to be white
    // already: an exporter that reuses a band's buffer whitens only where the band before
    // painted items, and saves filling every pixel of every band.
    enum class Paper { Paint, AlreadyWhite };

    // The whole poster in millimetres, margins included.
    QRectF posterRect() const;

    // Paints the `source` rectangle of the poster (millimetres) stretched onto `target` (the
    // painter's current coordinates). The painter's own transform applies on top: a caller turns
    // a section by rotating the painter, and paints a band of a large image by translating it.
    // Only what falls inside the painter's device (or its clip) is painted, so a band costs what
    // it shows; bands of one image give the same pixels as one whole render. The one exception
    // is a hairline (a zero-width pen): Qt steps it from where it enters the image, so where it
    // crosses a band's edge it may take the other of two pixels it passes between.
    void render(QPainter *painter, const QRectF &target, const QRectF &source,
                Paper paper = Paper::Paint) const;

    // The rectangles of the poster (millimetres) that anything may paint over the paper: the
    // scene bounding rectangle of every visible item. Items keep their pens
    // inside their bounding rectangles, so everywhere else a render is plain white paper.
    QList<QRectF> paintedRects() const;

    // The map from poster millimetres onto `target`: `source`'s corners onto `target`'s.
    static QTransform transformFor(const QRectF &target, const QRectF &source);

private:
    QRectF visibleSource(const QPainter *painter, const QTransform &toDevice,
                         const QRectF &source) const;

    Scene *m_scene;
    bool m_hadOutputColors = false;
    bool m_wasOutputMode = false;
    QBrush m_backgroundBrush;
    QList<QGraphicsItem *> m_selected;
    QList<QGraphicsItem *> m_hidden;
};
