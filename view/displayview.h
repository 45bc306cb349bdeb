#pragma once

#include <QGraphicsView>
#include <QList>

#include <span>

class ItemBuilder;
class Scene;

// The view on a poster. Its transform is always a pure scale: zoom 1 shows the poster at its
// real size on a 96 dots-per-inch screen.
class DisplayView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit DisplayView(QWidget *parent = nullptr);

    static constexpr double pixelsPerMillimeterAtZoom1 = 96.0 / 25.4;
    static std::span<const double> zoomSteps();

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void zoomIn();
    // Never zooms out further than the zoom at which the whole poster fits.
    void zoomOut();
    void resetZoom() { setZoom(1.0); }
    double fitZoom() const;
    void zoomToFit();

Q_SIGNALS:
    void zoomChangedSignal(qreal zoom);
    void sizeChangedSignal();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void scrollByNotches(int notches);
    void insertBuiltItems(Scene *scene, const QList<const ItemBuilder *> &builders,
                          const QPointF &scenePos);
    void insertResources(Scene *scene, const QList<QByteArray> &documents, const QPointF &scenePos);

    double m_zoom = 1.0;
    // Wheel deltas below a whole notch, as touchpads send them, add up here until they make one.
    int m_wheelRemainder = 0;
};
