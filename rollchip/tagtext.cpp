/*
 * Reads the three-digit hexadecimal header of a trim text into a validity flag, a shock-warning
 * bit and a tag length, with digit parsing that does not depend on the locale.
 */
#include "tagtext.h"

namespace Rollchip {

namespace {

constexpr int HeaderDigits = 3;
constexpr int ShockWarningBit = 0x4;
constexpr int TagLengthShift = 3;

} // namespace

char asciiUpper(char character)
{
    if (character >= 'a' && character <= 'z')
        return static_cast<char>(character - 'a' + 'A');
    return character;
}

int hexDigitValue(char character)
{
    const char upper = asciiUpper(character);
    if (upper >= '0' && upper <= '9')
        return upper - '0';
    if (upper >= 'A' && upper <= 'F')
        return upper - 'A' + 10;
    return -1;
}

TrimHeader readTrimHeader(std::string_view text)
{
    if (text.size() < HeaderDigits)
        return {};
    int header = 0;
    for (int i = 0; i < HeaderDigits; ++i) {
        const int digit = hexDigitValue(text[i]);
        if (digit < 0)
            return {};
        header = header << 4 | digit;
    }
    // Worked number: "0A4" builds 0x0A4 = 164; bit 0x4 is set, so shockWarning is 1, and 164 >> 3
    // gives tagLength 20.
    return {true, (header & ShockWarningBit) ? 1 : 0, header >> TagLengthShift};
}

} // namespace Rollchip
