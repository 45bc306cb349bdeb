#pragma once

#include "document/itemgeometry.h"

#include <QDialog>

#include <cmath>

class QDoubleSpinBox;
class QToolButton;

// Shows an item's position, size and rotation in the display unit and reads back what the user
// changed. Width and height can be kept in proportion; the coupling is skipped for a size with
// no usable ratio, so a line or an empty item never gets an infinite or zero side.
class DimensionsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DimensionsDialog(QWidget *parent = nullptr);

    // Fills the boxes from a geometry in millimetres; afterwards nothing counts as changed.
    void setItemGeometry(const ItemGeometry &geometry, int units, bool editable, bool sizeEditable);
    // The boxes in millimetres and degrees.
    ItemGeometry itemGeometry() const;
    // The ItemGeometry fields the user changed.
    uint changeMask() const { return m_changeMask; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QDoubleSpinBox *addLengthBox(const char *objectName);
    void widthChanged(double width);
    void heightChanged(double height);
    void proportionToggled(bool on);
    bool hasUsableRatio() const { return std::isfinite(m_ratio) && m_ratio > 0.0; }

    QDoubleSpinBox *m_xSpinBox;
    QDoubleSpinBox *m_ySpinBox;
    QDoubleSpinBox *m_widthSpinBox;
    QDoubleSpinBox *m_heightSpinBox;
    QDoubleSpinBox *m_degreesSpinBox;
    QToolButton *m_lockButton;
    int m_units = 0;
    uint m_changeMask = 0;
    bool m_proportional = false;
    double m_ratio = 0.0;
};
