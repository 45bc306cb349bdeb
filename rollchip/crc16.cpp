/*
 * Computes CRC-16/ARC in two ways that must agree. crc16Slow divides bit by bit, and crc16Fast
 * looks up eight division steps at once in a 256-entry table built by crc16TableEntry. Both work
 * on non-reflected remainders, so each input byte is mirrored on the way in and the 16-bit
 * remainder is mirrored at the end.
 */
#include "crc16.h"

namespace Rollchip {

namespace {

constexpr uint16_t Polynomial = 0x8005;
constexpr uint16_t TopBit = 0x8000;

// One byte of long division, top bit first: each step shifts left and subtracts the polynomial
// when a 1 falls out of the top.
uint16_t shiftEightTimes(uint16_t remainder)
{
    for (int step = 0; step < 8; ++step) {
        const bool carry = remainder & TopBit;
        remainder = static_cast<uint16_t>(remainder << 1);
        if (carry)
            remainder ^= Polynomial;
    }
    return remainder;
}

uint8_t reflectByte(uint8_t byte)
{
    return static_cast<uint8_t>(reflectBits(byte, 8));
}

} // namespace

// Example: value 0b1011 with a count of 4 gives 0b1101 (13). With a count of 40, bit 0 would go to
// bit 39, so it is dropped and value 1 gives 0.
uint32_t reflectBits(uint32_t value, unsigned bitCount)
{
    // Bit b moves to bit count-1-b; with a count above 32 some land beyond the result's width.
    uint32_t reflected = 0;
    const unsigned readable = bitCount < 32 ? bitCount : 32;
    for (unsigned bit = 0; bit < readable; ++bit) {
        const unsigned target = bitCount - 1 - bit;
        if ((value >> bit & 1u) && target < 32)
            reflected |= 1u << target;
    }
    return reflected;
}

uint16_t crc16Slow(std::span<const uint8_t> bytes)
{
    uint16_t remainder = 0;
    for (const uint8_t byte : bytes) {
        remainder ^= static_cast<uint16_t>(reflectByte(byte) << 8);
        remainder = shiftEightTimes(remainder);
    }
    return static_cast<uint16_t>(reflectBits(remainder, 16));
}

uint16_t crc16TableEntry(uint8_t dividend)
{
    return shiftEightTimes(static_cast<uint16_t>(dividend << 8));
}

uint16_t crc16Fast(std::span<const uint8_t> bytes, std::span<const uint16_t, 256> table)
{
    uint16_t remainder = 0;
    for (const uint8_t byte : bytes) {
        const uint8_t index = reflectByte(byte) ^ static_cast<uint8_t>(remainder >> 8);
        remainder = static_cast<uint16_t>(table[index] ^ (remainder << 8));
    }
    return static_cast<uint16_t>(reflectBits(remainder, 16));
}

} // namespace Rollchip
