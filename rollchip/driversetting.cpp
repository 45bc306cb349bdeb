/*
 * Picks the driver setting for a decoded supply from its format, material, color, ribbon and
 * battery state. chooseDriverSetting first rejects codes outside the tables and tests for MC tags.
 * settingForFormat then sends continuous solid rolls to the per-material table and other formats
 * to the striped, blackmark or pre-cut rules. Results are made by casting numbers to
 * DriverSetting, so the table values and the battery arithmetic depend on the enumerator order.
 */
#include "driversetting.h"

#include <array>

namespace Rollchip {

namespace {

// These counts size the table and bound the codes chooseDriverSetting accepts; they equal the
// lengths of the material and format name tables.
constexpr int MaterialCount = 47;
constexpr int FormatCount = 32;
constexpr int RibbonCount = 7;

constexpr int64_t ContinuousSolid = 1;
constexpr int64_t ContinuousStriped = 2;
constexpr int64_t BlackmarkSensed = 3;
constexpr int64_t BlackmarkLabels = 27;
constexpr int64_t McTagMaterial = 1;
constexpr int64_t DieCutMaterial = 40;

// The driver setting per ribbon and material for a continuous solid roll at full battery.
// clang-format off
constexpr std::array<std::array<uint8_t, MaterialCount>, RibbonCount> settingByMaterial{{
    {12, 3, 3, 2, 3, 0, 0, 2, 2, 2, 2, 3, 2, 3, 2, 2, 2, 3, 3, 3, 7, 3, 2, 2, 3, 3, 3, 3, 1, 3, 2, 3, 3, 1, 0, 3, 3, 0, 3, 2, 8, 0, 3, 3, 2, 3, 3},
    {12, 3, 3, 2, 3, 0, 0, 3, 2, 3, 2, 0, 0, 3, 3, 4, 3, 5, 0, 0, 0, 5, 3, 3, 3, 5, 5, 3, 0, 3, 0, 0, 3, 0, 0, 0, 3, 0, 3, 0, 0, 0, 4, 3, 3, 3, 3},
    {12, 3, 3, 3, 3, 0, 0, 3, 3, 3, 3, 0, 0, 3, 3, 0, 3, 2, 0, 0, 0, 4, 3, 3, 3, 3, 3, 3, 0, 3, 0, 0, 3, 0, 0, 0, 3, 0, 3, 0, 0, 0, 4, 3, 2, 2, 3},
    {12, 3, 3, 2, 3, 3, 0, 3, 2, 3, 2, 0, 0, 3, 3, 3, 2, 0, 3, 0, 0, 3, 3, 3, 3, 3, 5, 3, 0, 3, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 3},
    {12, 3, 3, 3, 3, 3, 0, 3, 3, 3, 3, 6, 3, 3, 3, 3, 3, 3, 0, 3, 7, 3, 3, 2, 5, 4, 4, 3, 0, 3, 4, 3, 3, 0, 0, 3, 3, 0, 3, 0, 0, 0, 4, 3, 2, 3, 4},
    {12, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 0, 12, 12, 12, 12, 12},
}};
// clang-format on

DriverSetting settingForMaterial(const DriverQuery &query)
{
    // The row is the ribbon's enumerator and the column is the material code, which the caller has
    // limited to 1-46. Example: PremBlack with material 3 gives 2 (Light), or 3 (Default) with a
    // low battery.
    const int setting
        = settingByMaterial[static_cast<size_t>(query.ribbon)][static_cast<size_t>(query.material)];
    // A low battery prints lighter, so the darkness steps up one; the special settings stay.
    if (query.batteryLow && setting >= 1 && setting <= 5)
        return static_cast<DriverSetting>(setting + 1);
    return static_cast<DriverSetting>(setting);
}

bool isDieCutLightMaterial(int64_t material)
{
    switch (material) {
    case 1:
    case 2:
    case 3:
    case 8:
    case 10:
    case 20:
        return true;
    default:
        return false;
    }
}

DriverSetting dieCutLight(int64_t material)
{
    return isDieCutLightMaterial(material) ? DriverSetting::DieCutLight
                                           : DriverSetting::NotSupported;
}

// Material 40 is handled first because dieCutLight alone gives NotSupported for it; every other
// material falls back to the light die-cut list.
DriverSetting dieCut(int64_t material)
{
    if (material == DieCutMaterial)
        return DriverSetting::DieCut;
    return dieCutLight(material);
}

DriverSetting stripedSetting(const DriverQuery &query)
{
    // A low battery moves one step darker: Dark becomes ExtraDark for Petro, and Default becomes
    // Intermediate for the other ribbons.
    const int battery = query.batteryLow ? 1 : 0;
    if (query.ribbon == Ribbon::Petro)
        return static_cast<DriverSetting>(static_cast<int>(DriverSetting::Dark) + battery);
    return static_cast<DriverSetting>(static_cast<int>(DriverSetting::Default) + battery);
}

DriverSetting blackmarkLabelSetting(Ribbon ribbon)
{
    if (ribbon == Ribbon::PremBlack || ribbon == Ribbon::PremColor)
        return DriverSetting::BlackMark;
    return DriverSetting::NotSupported;
}

// For pre-cut formats, PremBlack also accepts material 40, Petro accepts none, and the other
// ribbons take only the die-cut-light materials. Example: PremWhite with material 8 gives
// DieCutLight, but with material 40 it gives NotSupported.
DriverSetting preCutSetting(const DriverQuery &query)
{
    switch (query.ribbon) {
    case Ribbon::PremBlack:
        return dieCut(query.material);
    case Ribbon::Petro:
        return DriverSetting::NotSupported;
    default:
        return dieCutLight(query.material);
    }
}

DriverSetting settingForFormat(const DriverQuery &query)
{
    // Continuous solid rolls use the table before any ribbon rule runs, so Custom and ShrinkTube
    // ribbons get their own table rows here.
    if (query.format == ContinuousSolid)
        return settingForMaterial(query);
    if (query.ribbon == Ribbon::Custom)
        return DriverSetting::Custom1;
    if (query.ribbon == Ribbon::ShrinkTube)
        return DriverSetting::NotSupported;
    if (query.format == ContinuousStriped)
        return stripedSetting(query);
    if (query.format == BlackmarkSensed)
        return DriverSetting::BlackMark;
    if (query.format == BlackmarkLabels)
        return blackmarkLabelSetting(query.ribbon);
    return preCutSetting(query);
}

} // namespace

DriverSetting chooseDriverSetting(const DriverQuery &query)
{
    // Out-of-range codes, including 0, give Custom1 rather than NotSupported. This check also
    // keeps the table lookup in bounds.
    if (query.material <= 0 || query.material >= MaterialCount || query.format <= 0
        || query.format >= FormatCount)
        return DriverSetting::Custom1;
    if (query.color < 0)
        return DriverSetting::NotSupported;
    // The geometry callback may be empty, so it is tested before it is called. It runs only after
    // the cheaper conditions hold, so its traced reads happen only for possible MC tag rolls.
    if (query.format == BlackmarkSensed && query.material == McTagMaterial && query.hasMcTagGeometry
        && query.hasMcTagGeometry())
        return DriverSetting::MCTags;
    return settingForFormat(query);
}

} // namespace Rollchip
