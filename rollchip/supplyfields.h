#pragma once

#include <array>
#include <cstdint>

namespace Rollchip {

constexpr int TagDigits = 16;
constexpr int TagBytes = 8;

// The properties of a supply roll as its 64-bit tag value encodes them. The upper bits hold
// either the secondary colour stripe of a continuous roll or the geometry of pre-cut labels;
// the fields of the layout that does not apply stay 0.
struct SupplyFields
{
    int32_t version = 0;
    int32_t rollWidthInches = 0;
    int32_t rollWidthFrac = 0;
    int32_t color = 0;
    int32_t format = 0;
    int32_t materialType = 0;
    int32_t rollLengthFeet = 0;
    int32_t secondaryColor = 0;
    int32_t secColorWidthInches = 0;
    int32_t secColorWidthFrac = 0;
    int32_t slit = 0;
    int32_t nonContinuousLengthInt = 0;
    int32_t nonContinuousLengthFrac = 0;
    int32_t nonContiguousGapWidth = 0;
};

bool isContinuousFormat(int32_t format);
SupplyFields decodeSupplyFields(uint64_t tagValue);

// The tag value as it lies in memory on the tag: least significant byte first.
std::array<uint8_t, TagBytes> tagValueBytes(uint64_t tagValue);

} // namespace Rollchip
