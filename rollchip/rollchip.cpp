// The exported C interface: one global supply state, the trace lines, and the calls into the
// decoding, naming and CRC units.
#include "rollchip.h"

#include "crc16.h"
#include "driversetting.h"
#include "nametables.h"
#include "supplyfields.h"
#include "tagtext.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>

using namespace Rollchip;

// This starts as all zeros because it has static storage. crcFast fills it on first use through
// the crcTableReady flag.
uint16_t crcTable[256];

namespace {

constexpr int RibbonNameCapacity = 31;
constexpr int ResultCapacity = 256;
constexpr int SummaryCapacity = 128;
// These lengths turn on the CRC check in initSupply and initTrimSupply; any other length only
// decodes.
constexpr int CrcCheckLength = 80;
constexpr int TrimCrcCheckLength = 84;
constexpr const char *LibraryVersion = "3.9";

// Holds everything the C interface keeps between calls. Decoding overwrites tagValue and fields
// (and the trim header values), while the adjustments, battery state and ribbon persist until set
// again.
struct SupplyState
{
    uint64_t tagValue = 0;
    SupplyFields fields;
    int32_t shockWarning = 0;
    int32_t tagLength = 0;
    int32_t colorAdjustment = 0;
    int32_t formatAdjustment = 0;
    int32_t materialAdjustment = 0;
    int32_t widthAdjustment = 0;
    bool batteryLow = false;
    // The buffer has one byte more than its capacity, so copyCut can always leave a terminating
    // NUL.
    char ribbonName[RibbonNameCapacity + 1] = {};
    Ribbon ribbon = Ribbon::Petro;
    uint8_t storedCrc = 0;
    bool crcTableReady = false;
    // Numbers the testBarrAlgUtil runs in their trace lines, and stops growing at INT32_MAX.
    int selfTestCounter = 1;
    // Every text getter shares this buffer through returnText, so each call overwrites the text
    // the previous one returned.
    char result[ResultCapacity] = {};
    // Kept apart from result, so later text getters do not overwrite the line passStr returned.
    char summary[SummaryCapacity] = {};
    char trimText[TrimTextCapacity + 1] = {};
};

SupplyState state;

// All tracing goes through vprintf to stdout. The format attribute lets the compiler check the
// arguments of each call.
__attribute__((format(printf, 1, 2))) void trace(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
}

// Copies a name into the shared result buffer, cut to fit.
const char *returnText(const char *text)
{
    std::snprintf(state.result, sizeof state.result, "%s", text);
    return state.result;
}

// The buffer must hold capacity + 1 bytes: it is zero-filled in full, then at most capacity
// characters are copied, so the text always ends in NUL and any unused tail reads as NUL.
void copyCut(char *buffer, size_t capacity, const char *text)
{
    const size_t length = strnlen(text, capacity);
    std::memset(buffer, 0, capacity + 1);
    std::memcpy(buffer, text, length);
}

// strlen returns a size_t, but the CRC and trace calls take an int, so lengths beyond INT32_MAX
// are capped rather than wrapped to a negative.
int clampedLength(size_t length)
{
    return static_cast<int>(std::min<size_t>(length, INT32_MAX));
}

void ensureCrcTable()
{
    if (!state.crcTableReady)
        crcInit();
}

uint16_t crcOfText(const char *text)
{
    return crcSlow(reinterpret_cast<const uint8_t *>(text), clampedLength(std::strlen(text)));
}

// Checks the 16-digit length, tracing a wrong one, and reverses the text; both conversions
// start this way.
bool checkTagText(const char *text, const char *function, char (&reversed)[TagDigits + 1])
{
    const size_t length = std::strlen(text);
    if (length != TagDigits) {
        trace("\nxalte2bin%s: <%s> err string length is <%d> should be 8!!\n", function, text,
              clampedLength(length));
        return false;
    }
    // Reversed so that index 0 holds the last, least significant digit.
    std::reverse_copy(text, text + TagDigits, reversed);
    reversed[TagDigits] = '\0';
    return true;
}

// cnvAsc2BinByte() that also notes, for the caller's result, that a character was bad.
uint8_t digitValue(char character, int &result)
{
    if (hexDigitValue(character) < 0 && result == ROLLCHIP_OK)
        result = ROLLCHIP_ERROR_CHARACTER;
    return cnvAsc2BinByte(character);
}

// Both decoders use this. The fields are decoded even when xlate2bin64d fails, from whichever tag
// value is stored. A CRC mismatch is reported only when no earlier error was, so the result names
// the first problem.
int decodeTagText(const char *text, bool checkCrc)
{
    trace("initSupply: rcvBuf <%s>", text);
    int result = xlate2bin64d(text);
    state.fields = decodeSupplyFields(state.tagValue);
    if (checkCrc) {
        // compareCrc covers 20 bytes; the tag value has 8, so the rest are zeros.
        std::array<uint8_t, ROLLCHIP_CRC_BYTES> bytes{};
        const auto tagBytes = tagValueBytes(state.tagValue);
        std::copy(tagBytes.begin(), tagBytes.end(), bytes.begin());
        if (compareCrc(state.storedCrc, bytes.data()) != 0 && result == ROLLCHIP_OK)
            result = ROLLCHIP_ERROR_CRC;
    }
    return result;
}

// The third character is both the last header digit and the first tag digit; the header's bits
// in it must not reach the tag value.
void reduceSharedDigit(char *trimText)
{
    // copyCut zero-filled the buffer, so index 2 is readable even for a shorter text. Example: 'F'
    // (15) becomes '3', and a non-digit becomes '0'.
    if (trimText[2] == '\0')
        return;
    const int value = std::max(hexDigitValue(trimText[2]), 0);
    trimText[2] = static_cast<char>('0' + value % 4);
}

// The sum is done in 64 bits, so INT32_MAX plus INT32_MAX cannot overflow, and nameAt then rejects
// the large index.
int64_t adjusted(int32_t code, int32_t adjustment)
{
    return int64_t{code} + adjustment;
}

int32_t traced(const char *name, int32_t value)
{
    trace("%s: <%d>", name, value);
    return value;
}

} // namespace

extern "C" {

int initSupply(const char *text, int length)
{
    if (!text)
        return ROLLCHIP_ERROR_NULL_TEXT;
    // A plain tag carries no trim header, so nothing of an earlier trim text may linger.
    state.shockWarning = 0;
    state.tagLength = 0;
    return decodeTagText(text, length == CrcCheckLength);
}

int initTrimSupply(const char *text, int length)
{
    if (!text)
        return ROLLCHIP_ERROR_NULL_TEXT;
    copyCut(state.trimText, TrimTextCapacity, text);
    // The header is read from the full copy before it is cut to TrimDigits and before the shared
    // digit is reduced, so the header sees all of its third digit.
    const TrimHeader header = readTrimHeader(state.trimText);
    state.shockWarning = header.shockWarning;
    state.tagLength = header.tagLength;
    state.trimText[TrimDigits] = '\0';
    reduceSharedDigit(state.trimText);
    // Decoding starts at the shared digit, index 2. A header error replaces the decoding result,
    // but the tag has been decoded all the same.
    const int result = decodeTagText(state.trimText + 2, length == TrimCrcCheckLength);
    return header.valid ? result : ROLLCHIP_ERROR_HEADER;
}

int xlate2bin64d(const char *text)
{
    if (!text)
        return ROLLCHIP_ERROR_NULL_TEXT;
    char reversed[TagDigits + 1];
    if (!checkTagText(text, "64d", reversed))
        return ROLLCHIP_ERROR_LENGTH;
    trace("\nxlate2bin64d: lStr: <%s> ", reversed);
    int result = ROLLCHIP_OK;
    uint64_t value = 0;
    // Digit k of the reversed text fills bits 4k to 4k+3. Example: "0000000000000012" reverses to
    // "2100000000000000", giving 2 | 1 << 4 = 0x12. A bad digit adds 0, but the value is still
    // stored.
    for (int k = 0; k < TagDigits; ++k)
        value |= uint64_t{digitValue(reversed[k], result)} << (4 * k);
    state.tagValue = value;
    return result;
}

int xlate2bin64b(const char *text)
{
    if (!text)
        return ROLLCHIP_ERROR_NULL_TEXT;
    char reversed[TagDigits + 1];
    if (!checkTagText(text, "64b", reversed))
        return ROLLCHIP_ERROR_LENGTH;
    trace("\nxlate2bin64b: str: <%s> ", text);
    trace("\nxlate2bin64b: lStr: <%s> ", reversed);
    int result = ROLLCHIP_OK;
    uint8_t bytes[TagBytes];
    uint64_t value = 0;
    // Pairs are read from the original text, not the reversed copy, so the first pair becomes the
    // low byte. Example: "1200000000000000" gives 0x12, and "0000000000000012" gives 0x12 << 56.
    for (int i = 0; i < TagBytes; ++i) {
        const uint8_t high = digitValue(text[2 * i], result);
        const uint8_t low = digitValue(text[2 * i + 1], result);
        bytes[i] = static_cast<uint8_t>(high << 4 | low);
        value |= uint64_t{bytes[i]} << (8 * i);
    }
    state.tagValue = value;
    // The CRC covers the bytes in text order and is only traced.
    trace("\ncrc-16 0x%x\n", crcSlow(bytes, TagBytes));
    return result;
}

uint8_t cnvAsc2BinByte(char character)
{
    const int value = hexDigitValue(character);
    if (value < 0) {
        trace("xlate2bin: error character: <%c>", asciiUpper(character));
        return 0;
    }
    return static_cast<uint8_t>(value);
}

int32_t getVersion(void)
{
    return traced("getVersion", state.fields.version);
}

int32_t getRollWidthInches(void)
{
    return traced("getRollWidthInches", state.fields.rollWidthInches);
}

int32_t getRollWidthFrac(void)
{
    return traced("getRollWidthFrac", state.fields.rollWidthFrac);
}

int32_t getRollLengthFeet(void)
{
    return traced("getrollLengthFeet", state.fields.rollLengthFeet);
}

int32_t getColor(void)
{
    return traced("getColor", state.fields.color);
}

int32_t getFormat(void)
{
    return traced("getFormat", state.fields.format);
}

int32_t getMaterialType(void)
{
    return traced("getMaterialType", state.fields.materialType);
}

int32_t getSecondaryColor(void)
{
    return traced("getSecondaryColor", state.fields.secondaryColor);
}

int32_t getSecColorWidthInches(void)
{
    return traced("getSecColorWidthInches", state.fields.secColorWidthInches);
}

int32_t getSecColorWidthFrac(void)
{
    return traced("getSecColorWidthFrac", state.fields.secColorWidthFrac);
}

int32_t getSlit(void)
{
    return traced("getSlit", state.fields.slit);
}

int32_t getNonContinuousLengthInt(void)
{
    return traced("getNonContinuousLengthInt", state.fields.nonContinuousLengthInt);
}

int32_t getNonContinuousLengthFrac(void)
{
    return traced("getNonContinuousLengthFrac", state.fields.nonContinuousLengthFrac);
}

int32_t getNonContiguousGapWidth(void)
{
    return traced("getNonContinuousGapWidth", state.fields.nonContiguousGapWidth);
}

// Unlike the field getters above, this getter and the next two write no trace line.
int32_t getContinuous(void)
{
    return isContinuousFormat(state.fields.format) ? 1 : 0;
}

int32_t getShockWarning(void)
{
    return state.shockWarning;
}

int32_t getTagLength(void)
{
    return state.tagLength;
}

int32_t getCrc(void)
{
    return traced("getCrc", state.storedCrc);
}

const char *getSIVersion(void)
{
    return LibraryVersion;
}

const char *getColorStr(void)
{
    return returnText(nameAt(ColorNames, adjusted(state.fields.color, state.colorAdjustment)));
}

// The secondary color takes no adjustment.
const char *getSecColorStr(void)
{
    return returnText(nameAt(SecondaryColorNames, state.fields.secondaryColor));
}

const char *getMaterialTypeStr(void)
{
    return returnText(
        nameAt(MaterialNames, adjusted(state.fields.materialType, state.materialAdjustment)));
}

const char *getFormatStr(void)
{
    return returnText(nameAt(FormatNames, adjusted(state.fields.format, state.formatAdjustment)));
}

const char *getDrvName(void)
{
    // Each value is read through a traced getter, so this call writes a trace line for each one;
    // the adjustments apply as in the name getters.
    DriverQuery query;
    query.material = adjusted(getMaterialType(), state.materialAdjustment);
    query.format = adjusted(getFormat(), state.formatAdjustment);
    query.color = adjusted(getColor(), state.colorAdjustment);
    query.batteryLow = state.batteryLow;
    query.ribbon = state.ribbon;
    // chooseDriverSetting calls this only for codes in range, a color that is not negative, and an
    // adjusted format of 3 with material 1. The && chain stops reading, and tracing, at the first
    // field that does not match.
    query.hasMcTagGeometry = [] {
        return getNonContinuousLengthInt() == 5 && getNonContinuousLengthFrac() == 6
               && getRollWidthInches() == 3 && getRollWidthFrac() == 0;
    };
    const auto setting = static_cast<int64_t>(chooseDriverSetting(query));
    return returnText(nameAt(DriverSettingNames, setting));
}

const char *getDrvStr(void)
{
    return returnText(DriverSettingList);
}

const char *getRibbonStr(void)
{
    return returnText(RibbonList);
}

const char *passStr(void)
{
    // testArrays runs first and overwrites the shared result buffer; the line itself goes to the
    // separate summary buffer.
    testArrays();
    // The ribbon name is printed as stored, even when it matched no ribbon, next to the index of
    // the ribbon still selected.
    std::snprintf(state.summary, sizeof state.summary, "Rib %s %d,Trim %s\n", state.ribbonName,
                  static_cast<int>(state.ribbon), state.trimText);
    return state.summary;
}

int32_t setColor(int32_t adjustment)
{
    state.colorAdjustment = adjustment;
    return adjustment;
}

int32_t setFormat(int32_t adjustment)
{
    state.formatAdjustment = adjustment;
    return adjustment;
}

int32_t setMaterial(int32_t adjustment)
{
    state.materialAdjustment = adjustment;
    return adjustment;
}

int32_t setWidth(int32_t adjustment)
{
    state.widthAdjustment = adjustment;
    return adjustment;
}

int32_t setBatteryState(int32_t batteryState)
{
    // Any non-zero state means a low battery, but the caller's value is returned unchanged.
    state.batteryLow = batteryState != 0;
    return batteryState;
}

void setRibbonStr(const char *name)
{
    if (!name)
        return;
    copyCut(state.ribbonName, RibbonNameCapacity, name);
    // The cut name is what gets compared, and every ribbon name is shorter than the cut. With no
    // match the earlier ribbon stays. Example: "Prem White" selects index 3.
    for (size_t index = 0; index < RibbonNames.size(); ++index) {
        if (std::strcmp(state.ribbonName, RibbonNames[index]) == 0) {
            state.ribbon = static_cast<Ribbon>(index);
            return;
        }
    }
}

uint32_t reflect(uint32_t value, uint8_t bitCount)
{
    return reflectBits(value, bitCount);
}

void crcInit(void)
{
    for (int dividend = 0; dividend < 256; ++dividend)
        crcTable[dividend] = crc16TableEntry(static_cast<uint8_t>(dividend));
    // The flag is set only after the table is complete, so ensureCrcTable rebuilds nothing once
    // this has run.
    state.crcTableReady = true;
}

uint16_t crcSlow(const uint8_t *bytes, int count)
{
    if (!bytes || count <= 0)
        return 0;
    return crc16Slow({bytes, static_cast<size_t>(count)});
}

uint16_t crcFast(const uint8_t *bytes, int count)
{
    if (!bytes || count <= 0)
        return 0;
    // Builds the table on first use. crcInit may also be called directly, and testBarrAlgUtil
    // rebuilds the table each time.
    ensureCrcTable();
    return crc16Fast({bytes, static_cast<size_t>(count)}, crcTable);
}

uint16_t calcCrc(void)
{
    const auto bytes = tagValueBytes(state.tagValue);
    const uint16_t crc = crcSlow(bytes.data(), TagBytes);
    trace("supplyinfo::calcCrc crcSlow(): <0x%04X>", crc);
    return crc;
}

int32_t compareCrc(int32_t expected, const uint8_t *bytes)
{
    // Reads exactly ROLLCHIP_CRC_BYTES bytes from a non-null pointer; a null pointer gives a CRC
    // of 0.
    const uint16_t crc = crcSlow(bytes, ROLLCHIP_CRC_BYTES);
    const int32_t difference
        = static_cast<int32_t>(std::clamp<int64_t>(int64_t{expected} - crc, INT32_MIN, INT32_MAX));
    trace("supplyinfo::compareCrc crcSlow(): <0x%04X> result: <%d> ", crc, difference);
    return difference;
}

int xlate2bin64(void)
{
    const uint16_t crc = crcOfText("12345678");
    if (crc == 0x3C9D) {
        trace("\nxalte2binLL: Passed 0x%x\n", crc);
        return 1;
    }
    trace("\nxalte2binLL: Failed 0x%x\n", crc);
    return 0;
}

int xlate2bin64a(void)
{
    const uint16_t crc = crcOfText("12345678");
    const bool passed = crc == 0x3C9D;
    trace(passed ? "\nxalte2bin64a: Passed 0x%x\n" : "\nxalte2bin64a: Failed 0x%x\n", crc);
    const uint8_t tagBytes[TagBytes] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x08, 0x08, 0xC0};
    const uint16_t tagCrc = crcSlow(tagBytes, TagBytes);
    trace(tagCrc == 0x9282 ? "\nxalte2bin64a: Passed crc-16 <00000000100808c0> 0x%x\n"
                           : "\nxalte2bin64a: Failed crc-16 <00000000100808c0> 0x%x\n",
          tagCrc);
    // Only the check of "12345678" decides the result; the tag-byte check is traced and nothing
    // more.
    return passed ? 1 : 0;
}

int testBarrAlgUtil(const char *text)
{
    if (!text)
        return 0;
    const uint16_t slow = crcOfText(text);
    trace("crc::testBarrAlgUtil crcSlow() of <%s> is 0x%04X\n", text, slow);
    // The table is rebuilt before every comparison, so crcFast is always tested against a fresh
    // table.
    crcInit();
    const uint16_t fast
        = crcFast(reinterpret_cast<const uint8_t *>(text), clampedLength(std::strlen(text)));
    trace("crc::testBarrAlgUtil crcFast() of <%s> is 0x%04X\n", text, fast);
    const bool matches = slow == fast;
    trace("crc::testBarrAlgUtil Test#: <%d> Barr crcSlow matches crcFast: <%s>\n",
          state.selfTestCounter, matches ? "true" : "false");
    if (state.selfTestCounter < INT32_MAX)
        ++state.selfTestCounter;
    return matches ? 1 : 0;
}

int testBarr(void)
{
    static const char *const texts[] = {
        "123456789",
        "1",
        "2",
        "3",
        "4",
        "12",
        "34",
        "56",
        "78",
        "02",
        "24",
        "68",
        "13",
        "35",
        "57",
        "79",
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
        "abcdefghijklmnopqrstuvwxyz",
        "00000000100808c0",
    };
    trace("crc::testBarr CRC-16!");
    // This check value is only printed; nothing is compared against it.
    trace("crc::testBarr The check value for Barr Alg: %s standard is 0x%X\n", "CRC-16", 0xBB3D);
    int passed = 1;
    // Uses &= rather than &&, so every text is tested and traced even after one fails.
    for (const char *text : texts)
        passed &= testBarrAlgUtil(text);
    return passed;
}

int testArrays(void)
{
    // Touches every name once, so a broken table shows up under a memory checker.
    for (const char *name : ColorNames)
        returnText(name);
    returnText(DriverSettingList);
    returnText(RibbonList);
    for (const auto table :
         {RibbonNames, DriverSettingNames, MaterialNames, FormatNames, SecondaryColorNames}) {
        for (const char *name : table)
            returnText(name);
    }
    // Always returns 1. Each returnText call above has replaced the previous text in the shared
    // buffer.
    return 1;
}

void printCrcTableBarr(void)
{
    trace("Barr Table Crc:\n");
    // Prints the table as stored, so before crcInit or the first crcFast every entry shows 0000.
    for (const uint16_t entry : crcTable)
        trace("%04x ", entry);
}

} // extern "C"
