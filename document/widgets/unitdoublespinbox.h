#pragma once

#include "document/iunitconvertable.h"

#include <QDoubleSpinBox>

// A spin box for a length. It starts in inches and follows every change of the display unit:
// value, range and step are rescaled and the suffix becomes the unit's suffix.
class UnitDoubleSpinBox : public QDoubleSpinBox, public IUnitConvertable
{
    Q_OBJECT

public:
    explicit UnitDoubleSpinBox(QWidget *parent = nullptr);

    bool applyUnitFactor(double factor) override;

    millimeters millimeterValue() const { return toMillimeters(units(), value()); }
    void setMillimeterValue(millimeters value) { setValue(fromMillimeters(units(), value)); }

public Q_SLOTS:
    bool convertTo(int toUnits) override;
};
