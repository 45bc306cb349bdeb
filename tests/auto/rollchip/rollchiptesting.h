/*
 * Shared helpers for the rollchip tests, which call a C library that keeps the last decoded tag
 * and its settings in global state. The decode helpers feed text to initSupply or initTrimSupply,
 * and decodedFields then reads every field back through the getters. resetSettings clears the
 * adjustments so one test does not shift the names seen by the next. Every call that may print
 * runs inside a StdoutCapture.
 */
#pragma once

#include "stdoutcapture.h"

#include <rollchip.h>

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <initializer_list>
#include <utility>

// Helpers shared by the rollchip tests: tag values built bit by bit, quiet decoding and a reset
// of the settings that persist between calls.
namespace RollchipTesting {

// The order matches decodedFields and the indexes fieldList fills; FieldCount is the number of
// fields.
enum Field {
    Version,
    RollWidthInches,
    RollWidthFrac,
    Color,
    Format,
    MaterialType,
    RollLengthFeet,
    SecondaryColor,
    SecColorWidthInches,
    SecColorWidthFrac,
    Slit,
    NonContinuousLengthInt,
    NonContinuousLengthFrac,
    NonContiguousGapWidth,
    FieldCount
};

// Masks value to width bits and moves it up to firstBit; bits(4, 6, 67) keeps 67 & 63 = 3 and
// gives 0x30.
inline uint64_t bits(int firstBit, int width, uint64_t value)
{
    return (value & ((uint64_t{1} << width) - 1)) << firstBit;
}

// Sixteen upper-case hex digits with leading zeros, so 0x10 becomes 0000000000000010.
inline QByteArray tagText(uint64_t value)
{
    return QByteArray::number(qulonglong(value), 16).rightJustified(16, '0').toUpper();
}

// The field list with the given fields set and every other field 0.
inline QList<int> fieldList(std::initializer_list<std::pair<Field, int>> values)
{
    QList<int> fields(FieldCount, 0);
    for (const auto &[field, value] : values)
        fields[field] = value;
    return fields;
}

// Reads the getters in Field order, silencing anything they print.
inline QList<int> decodedFields()
{
    StdoutCapture quiet;
    return {getVersion(),
            getRollWidthInches(),
            getRollWidthFrac(),
            getColor(),
            getFormat(),
            getMaterialType(),
            getRollLengthFeet(),
            getSecondaryColor(),
            getSecColorWidthInches(),
            getSecColorWidthFrac(),
            getSlit(),
            getNonContinuousLengthInt(),
            getNonContinuousLengthFrac(),
            getNonContiguousGapWidth()};
}

inline int decodeQuietly(const QByteArray &text, int length)
{
    StdoutCapture quiet;
    return initSupply(text.constData(), length);
}

inline int decodeQuietly(const QByteArray &text)
{
    return decodeQuietly(text, int(text.size()));
}

inline int decodeTrimQuietly(const QByteArray &text, int length)
{
    StdoutCapture quiet;
    return initTrimSupply(text.constData(), length);
}

inline int decodeTrimQuietly(const QByteArray &text)
{
    return decodeTrimQuietly(text, int(text.size()));
}

inline QByteArray quietText(const char *(*function)())
{
    StdoutCapture quiet;
    return QByteArray(function());
}

// Setting the adjustments back to 0 and the ribbon to Petro gives each test the same starting
// point.
inline void resetSettings()
{
    setColor(0);
    setFormat(0);
    setMaterial(0);
    setWidth(0);
    setBatteryState(0);
    setRibbonStr("Petro");
}

} // namespace RollchipTesting
