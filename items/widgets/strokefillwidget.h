#pragma once

#include "items/pathstate.h"

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QTabWidget;
class QToolButton;

// The Stroke and Fill panel. It shows the stroke-and-fill state of the current item and, for
// each change the user makes, stores the new value in its own state and emits
// pathApplySignal() with the field that changed.
class StrokeFillWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool configEnabled READ isConfigEnabled WRITE setConfigEnabled)

public:
    explicit StrokeFillWidget(QWidget *parent = nullptr);

    const PathState &pathState() const { return m_state; }
    // Shows a state (the current item's) without emitting anything.
    void setPathState(const PathState &state);

    bool isConfigEnabled() const { return m_configEnabled; }
    void setConfigEnabled(bool enabled);

Q_SIGNALS:
    void pathApplySignal(const PathState *state, uint fields);

private Q_SLOTS:
    void on_widthSpinBox_valueChanged(double width);
    void on_dashComboBox_activated(int index);
    void on_capFlat_clicked();
    void on_capSquare_clicked();
    void on_capRound_clicked();
    void on_joinMiter_clicked();
    void on_joinBevel_clicked();
    void on_joinRound_clicked();
    void on_miterSpinBox_valueChanged(double limit);
    void on_patternComboBox_currentIndexChanged(int index);

private:
    QWidget *createStrokeTab();
    QWidget *createFillTab();
    QToolButton *createStyleButton(const QString &objectName, const QString &text,
                                   const QString &icon, QButtonGroup *group);
    void setCapStyle(int style);
    void setJoinStyle(int style);
    void showState();
    void emitChange(uint field);

    PathState m_state;
    bool m_configEnabled = true;
    bool m_showing = false;
    QTabWidget *m_tabs = nullptr;
    QDoubleSpinBox *m_widthSpinBox = nullptr;
    QComboBox *m_dashComboBox = nullptr;
    QToolButton *m_capFlat = nullptr;
    QToolButton *m_capSquare = nullptr;
    QToolButton *m_capRound = nullptr;
    QToolButton *m_joinMiter = nullptr;
    QToolButton *m_joinBevel = nullptr;
    QToolButton *m_joinRound = nullptr;
    QDoubleSpinBox *m_miterSpinBox = nullptr;
    QComboBox *m_patternComboBox = nullptr;
};
