#pragma once

#include <cstdint>
#include <functional>

namespace Rollchip {

enum class Ribbon { PremBlack, Petro, ExChemResist, PremWhite, PremColor, ShrinkTube, Custom };

enum class DriverSetting {
    NotSupported,
    ExtraLight,
    Light,
    Default,
    Intermediate,
    Dark,
    ExtraDark,
    DieCutLight,
    DieCut,
    BlackMark,
    MCTags,
    MCClear,
    Custom1,
    Custom2,
    Custom3,
};

// What the driver setting depends on. Codes already carry their adjustments, in 64 bits so that
// no sum overflows. The label geometry is asked for only when the supply could be an MC tag
// roll, because reading it is traced.
struct DriverQuery
{
    int64_t material = 0;
    int64_t format = 0;
    int64_t color = 0;
    bool batteryLow = false;
    Ribbon ribbon = Ribbon::Petro;
    std::function<bool()> hasMcTagGeometry;
};

DriverSetting chooseDriverSetting(const DriverQuery &query);

} // namespace Rollchip
