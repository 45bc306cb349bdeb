#pragma once

#include <cstdint>
#include <span>

namespace Rollchip {

// CRC-16/ARC, the checksum of the tag protocol, computed bit by bit and through a lookup table.
// The table holds the non-reflected remainders; the reflection happens per byte and at the end.
uint32_t reflectBits(uint32_t value, unsigned bitCount);
uint16_t crc16Slow(std::span<const uint8_t> bytes);
uint16_t crc16TableEntry(uint8_t dividend);
uint16_t crc16Fast(std::span<const uint8_t> bytes, std::span<const uint16_t, 256> table);

} // namespace Rollchip
