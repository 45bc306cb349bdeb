/*
 * Unpacks a 64-bit supply tag value into named fields at fixed bit positions, and splits the value
 * into bytes. The fields from bit 47 up are read under one of two layouts. decodeSupplyFields
 * chooses the layout by the format field it has already decoded, so format must be read before the
 * upper bits.
 */
#include "supplyfields.h"

namespace Rollchip {

namespace {

int32_t bitField(uint64_t value, int firstBit, int width)
{
    // Shifts the field down to bit 0 and masks off width bits; firstBit 4 and width 6 on 0x3F0
    // mask with 0x3F and give 63.
    return static_cast<int32_t>(value >> firstBit & ((uint64_t{1} << width) - 1));
}

} // namespace

bool isContinuousFormat(int32_t format)
{
    return format == 1 || format == 2;
}

SupplyFields decodeSupplyFields(uint64_t tagValue)
{
    SupplyFields fields;
    fields.version = bitField(tagValue, 0, 4);
    fields.rollWidthInches = bitField(tagValue, 4, 6);
    fields.rollWidthFrac = bitField(tagValue, 10, 4);
    fields.color = bitField(tagValue, 14, 9);
    fields.format = bitField(tagValue, 23, 6);
    fields.materialType = bitField(tagValue, 29, 8);
    fields.rollLengthFeet = bitField(tagValue, 37, 10);
    if (isContinuousFormat(fields.format)) {
        fields.secondaryColor = bitField(tagValue, 47, 4);
        fields.secColorWidthInches = bitField(tagValue, 51, 6);
        fields.secColorWidthFrac = bitField(tagValue, 57, 4);
        fields.slit = bitField(tagValue, 61, 3);
    } else {
        // Bits 51, 52 and 61 to 63 carry nothing in the pre-cut layout.
        fields.nonContinuousLengthInt = bitField(tagValue, 47, 4);
        fields.nonContinuousLengthFrac = bitField(tagValue, 53, 4);
        fields.nonContiguousGapWidth = bitField(tagValue, 57, 4);
    }
    return fields;
}

std::array<uint8_t, TagBytes> tagValueBytes(uint64_t tagValue)
{
    std::array<uint8_t, TagBytes> bytes{};
    for (int i = 0; i < TagBytes; ++i)
        bytes[i] = static_cast<uint8_t>(tagValue >> (8 * i));
    return bytes;
}

} // namespace Rollchip
