#pragma once

#include <cstdint>
#include <span>

namespace Rollchip {

// The display names that tag codes and driver choices index.
extern const std::span<const char *const> DriverSettingNames;
extern const std::span<const char *const> RibbonNames;
extern const std::span<const char *const> SecondaryColorNames;
extern const std::span<const char *const> ColorNames;
extern const std::span<const char *const> MaterialNames;
extern const std::span<const char *const> FormatNames;

extern const char *const DriverSettingList;
extern const char *const RibbonList;

extern const char *const UndefinedName;

// The name at index, or "Undefined" for an index outside the table.
const char *nameAt(std::span<const char *const> table, int64_t index);

} // namespace Rollchip
