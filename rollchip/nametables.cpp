/*
 * Holds the display names for tag codes, ribbons and driver settings, plus a bounded lookup. A
 * name's position is the code it stands for: DriverSettingNames and RibbonNames follow the order
 * of the DriverSetting and Ribbon enumerators, and the other tables are indexed by decoded tag
 * codes. The static_asserts pin each length, so adding a name without updating its count fails to
 * compile.
 */
#include "nametables.h"

#include <iterator>

namespace Rollchip {

namespace {

// The index is the DriverSetting enumerator value, so a name inserted here must go to the same
// place in the enum and in DriverSettingList.
const char *const driverSettings[] = {
    "Not Supported", "ExtraLight", "Light",       "Default",  "Intermediate",
    "Dark",          "ExtraDark",  "DieCutLight", "DieCut",   "BlackMark",
    "MCTags",        "MCClear",    "Custom 1",    "Custom 2", "Custom 3",
};
static_assert(std::size(driverSettings) == 15);

// setRibbonStr matches incoming names exactly against these, so spelling and spaces matter, and
// the matching index becomes the Ribbon value.
const char *const ribbons[] = {
    "Prem Black", "Petro", "ExChemResist", "Prem White", "Prem Color", "Shrink Tube", "Custom",
};
static_assert(std::size(ribbons) == 7);

const char *const secondaryColors[] = {
    "Undefined", "White", "Orange", "Red", "Blue", "Yellow", "Green", "Magenta",
};
static_assert(std::size(secondaryColors) == 8);

const char *const colors[] = {
    "Undefined",
    "White",
    "Black",
    "Clear",
    "Battleship gray",
    "Silver gray",
    "Blue",
    "Green",
    "Yellow",
    "Orange",
    "Red",
    "Brown",
    "Purple",
    "Gray",
    "Light gray",
    "Dark gray",
    "Light blue",
    "Dark blue",
    "Navy blue",
    "Sky blue",
    "Teal",
    "Light green",
    "Dark green",
    "Lime green",
    "Gold",
    "Beige",
    "Ivory",
    "Tan",
    "Maroon",
    "Pink",
    "Magenta",
    "Violet",
    "Aqua",
    "Cream",
    "Safety red",
    "Safety orange",
    "Safety yellow",
    "Safety green",
    "Safety blue",
    "Safety purple",
    "Safety brown",
    "Fluorescent red",
    "Fluorescent orange",
    "Fluorescent yellow",
    "Fluorescent green",
    "Fluorescent pink",
    "Metallic silver",
    "Metallic gold",
    "Brushed aluminum",
    "Bright chrome",
    "Copper",
    "Translucent red",
    "Translucent orange",
    "Translucent yellow",
    "Translucent green",
    "Translucent blue",
    "Reflective white",
    "Reflective yellow",
    "Reflective red",
    "Reflective orange",
    "Reflective green",
    "Reflective blue",
    "Glow in the dark",
    "Black on white",
    "White on black",
    "Black on yellow",
    "Yellow on black",
    "White on red",
    "Red on white",
    "White on blue",
    "Blue on white",
    "White on green",
    "Green on white",
    "Black on orange",
    "White on orange",
    "White on brown",
    "White on purple",
    "Black on clear",
    "White on clear",
    "Red on clear",
    "Blue on clear",
    "Red/white stripe",
    "Yellow/black stripe",
    "Green/white stripe",
    "Orange/white stripe",
    "Blue/white stripe",
    "Red/black stripe",
    "Magenta/yellow stripe",
    "Custom color",
};
// With 89 entries, color codes 0-88 have names; an adjusted code of 89 or more reads as Undefined.
static_assert(std::size(colors) == 89);

const char *const materials[] = {
    "Undefined",
    "Premium vinyl",
    "Extended life vinyl",
    "High tack clear or silver or white",
    "Reflective vinyl",
    "Magnetic",
    "Glow in the dark vinyl",
    "Polyester",
    "HighTack/UL969/ESD",
    "Metallized polyester",
    "HighTack/UL969/ESD",
    "Fluorescent vinyl",
    "Removable vinyl",
    "Repositionable vinyl",
    "Polypropylene",
    "Tamper evident vinyl",
    "Static cling",
    "Heat shrink polyolefin",
    "Paper",
    "Tag stock",
    "Polyester labels",
    "Nylon cloth",
    "Low temperature vinyl",
    "Outdoor vinyl",
    "Floor marking vinyl",
    "Anti-slip floor tape",
    "Laminated vinyl",
    "Pipe marker vinyl",
    "Translucent vinyl",
    "Cold weather vinyl",
    "Thermal transfer paper",
    "Void polyester",
    "Chemical resistant polyester",
    "Polyimide",
    "Self-laminating vinyl",
    "Foam",
    "Textured vinyl",
    "Write-on vinyl",
    "Photoluminescent film",
    "Retroreflective prismatic",
    "Die-Cut vinyl",
    "Custom material",
    "Cleanroom polyester",
    "Flame retardant vinyl",
    "Arc flash vinyl",
    "Lockout tag vinyl",
    "Magnetic sheet",
};
// This length equals MaterialCount in the driver choice, so every material code that choice
// accepts also has a name.
static_assert(std::size(materials) == 47);

const char *const formats[] = {
    "Undefined",
    "Continuous solid",
    "Continuous striped",
    "Blackmark sensed",
    "Warning w sym",
    "Danger w sym",
    "Caution w sym",
    "Caution",
    "Notice",
    "Warning",
    "Danger",
    "Peligro",
    "Aviso",
    "Atencion",
    "Safety first",
    "Biohazard",
    "Radiation",
    "Laser",
    "Arc flash",
    "Blank circle",
    "Blank square",
    "Blank rectangle",
    "Blank triangle",
    "Blank oval",
    "NFPA diamond",
    "GHS diamond",
    "Pipe marker",
    "Blackmark labels",
    "Arrow right",
    "Arrow left",
    "Striped 30% yellow",
    "Striped 30% orange",
};
// This length equals FormatCount; formats 1, 2, 3 and 27 are the codes the driver choice handles
// by their own rules.
static_assert(std::size(formats) == 32);

} // namespace

// These are views over the arrays above, so callers get each size without seeing the array type.
const std::span<const char *const> DriverSettingNames{driverSettings};
const std::span<const char *const> RibbonNames{ribbons};
const std::span<const char *const> SecondaryColorNames{secondaryColors};
const std::span<const char *const> ColorNames{colors};
const std::span<const char *const> MaterialNames{materials};
const std::span<const char *const> FormatNames{formats};

// These hold the same names as the driverSettings and ribbons arrays, joined by commas. Nothing
// ties the list to its array, so an edit must be made in both.
const char *const DriverSettingList
    = "Not Supported,ExtraLight,Light,Default,Intermediate,Dark,ExtraDark,DieCutLight,DieCut,"
      "BlackMark,MCTags,MCClear,Custom 1,Custom 2,Custom 3";
const char *const RibbonList
    = "Prem Black,Petro,ExChemResist,Prem White,Prem Color,Shrink Tube,Custom";

const char *const UndefinedName = "Undefined";

// The index is 64-bit so an adjusted code is range-checked at its full value, before any
// narrowing. Example: ColorNames at 88 gives "Custom color", and at 89 or -1 it gives "Undefined".
const char *nameAt(std::span<const char *const> table, int64_t index)
{
    if (index < 0 || index >= static_cast<int64_t>(table.size()))
        return UndefinedName;
    return table[static_cast<size_t>(index)];
}

} // namespace Rollchip
