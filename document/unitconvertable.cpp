/*
 * Exposes the inherited unit conversion as a slot by forwarding the call.
 */
#include "document/unitconvertable.h"

UnitConvertable::UnitConvertable(int units, QObject *parent)
    : QObject(parent)
    , IUnitConvertable(units)
{}

bool UnitConvertable::convertTo(int toUnits)
{
    return IUnitConvertable::convertTo(toUnits);
}
