#pragma once

#include "document/units.h"

// Implemented by everything that shows lengths and must follow a change of the display unit.
// The lengths themselves stay in millimetres elsewhere; an implementation only rescales what it
// shows.
class IUnitConvertable
{
public:
    explicit IUnitConvertable(int units)
        : m_units(units)
    {}
    virtual ~IUnitConvertable() = default;

    virtual int units() const { return m_units; }
    // Rescales what is shown from the current unit to `toUnits`. When rescaling fails the unit
    // is kept and false is returned.
    virtual bool convertTo(int toUnits);
    virtual bool applyUnitFactor(double factor) = 0;

protected:
    IUnitConvertable(const IUnitConvertable &) = default;
    IUnitConvertable &operator=(const IUnitConvertable &) = default;

private:
    int m_units;
};
