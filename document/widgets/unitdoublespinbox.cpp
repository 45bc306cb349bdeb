/*
 * A length spin box that follows Config's unit changes. applyUnitFactor rescales the value, range
 * and step by a factor; convertTo defers to IUnitConvertable and sets the unit suffix only when
 * that succeeds.
 */
#include "document/widgets/unitdoublespinbox.h"

#include "app/config.h"

UnitDoubleSpinBox::UnitDoubleSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
    , IUnitConvertable(UnitsInches)
{
    connect(&Config::instance(), &Config::unitsChangedSignal, this, &UnitDoubleSpinBox::convertTo);
}

bool UnitDoubleSpinBox::applyUnitFactor(double factor)
{
    // The value is read before the range changes, which could otherwise clamp it.
    const double oldValue = value();
    setRange(minimum() * factor, maximum() * factor);
    setSingleStep(singleStep() * factor);
    setValue(oldValue * factor);
    return true;
}

bool UnitDoubleSpinBox::convertTo(int toUnits)
{
    // On a false result the suffix stays unchanged.
    if (!IUnitConvertable::convertTo(toUnits))
        return false;
    setSuffix(unitSuffix(toUnits));
    return true;
}
