#pragma once

#include "document/iunitconvertable.h"

#include <QObject>

// A QObject that follows unit changes through its convertTo slot, which can be connected to the
// settings object's unitsChangedSignal.
class UnitConvertable : public QObject, public IUnitConvertable
{
    Q_OBJECT

public:
    explicit UnitConvertable(int units = UnitsInches, QObject *parent = nullptr);

public Q_SLOTS:
    bool convertTo(int toUnits) override;
};
