#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class Layer;
class LayerModel;
class QModelIndex;
class QPushButton;
class QTableView;
class Scene;

// The layer panel: the layers of the shown poster, top layer first, and the buttons that add,
// move and delete layers. The buttons are disabled while no poster is shown.
class LayerWidget : public QWidget
{
    Q_OBJECT

public:
    // Asks for the name of a new layer, offering `suggested`; no value when the user cancels.
    using NamePrompt
        = std::function<std::optional<QString>(QWidget *parent, const QString &suggested)>;

    explicit LayerWidget(QWidget *parent = nullptr);

    LayerModel *model() const { return m_model; }
    QTableView *view() const { return m_view; }
    Scene *scene() const;
    // Replaces the input dialog that asks for a new layer's name (tests answer it themselves).
    void setNamePrompt(NamePrompt prompt) { m_namePrompt = std::move(prompt); }

public Q_SLOTS:
    // Shows the layers of `scene` (the scene of the current tab), or nothing for null. The
    // tab-change slot of the main window calls this with the new tab's scene.
    void setScene(Scene *scene);
    void onCurrentLayerChanged(const QModelIndex &current, const QModelIndex &previous);

Q_SIGNALS:
    void currentLayerChanged(Layer *layer);

private:
    QPushButton *addButton(const QString &objectName, const QString &text);
    void setButtonsEnabled(bool enabled);
    void selectCurrentLayerRow();
    bool hasCurrentRow();
    void newLayer();
    void moveCurrentRowTo(int row);
    void deleteCurrentRow();
    static std::optional<QString> askLayerName(QWidget *parent, const QString &suggested);

    LayerModel *m_model;
    QTableView *m_view;
    QList<QPushButton *> m_buttons;
    QPointer<Scene> m_scene;
    NamePrompt m_namePrompt = &LayerWidget::askLayerName;
    bool m_following = false;
};
