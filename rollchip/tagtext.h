#pragma once

#include <cstdint>
#include <string_view>

namespace Rollchip {

constexpr int TrimDigits = 18;
constexpr int TrimTextCapacity = 32;

// Upper-cases ASCII letters only, so the result never depends on the process locale.
char asciiUpper(char character);
// 0-15 for a hexadecimal digit of either case, -1 for any other byte.
int hexDigitValue(char character);

// The three-digit header of a trim text.
struct TrimHeader
{
    bool valid = false;
    int32_t shockWarning = 0;
    int32_t tagLength = 0;
};

// Reads exactly the first three characters; anything but three hexadecimal digits gives an
// invalid header with both fields 0.
TrimHeader readTrimHeader(std::string_view text);

} // namespace Rollchip
