/*
 * Converts only when the unit differs, and keeps the new unit only once applyUnitFactor succeeds.
 */
#include "document/iunitconvertable.h"

bool IUnitConvertable::convertTo(int toUnits)
{
    if (toUnits == m_units)
        return true;
    if (!applyUnitFactor(unitFactor(m_units, toUnits)))
        return false;
    m_units = toUnits;
    return true;
}
