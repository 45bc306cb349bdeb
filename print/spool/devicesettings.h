#pragma once

#include <QByteArray>

#include <cstdint>

// The settings block a printer driver keeps for a printer: the public fields the program reads
// and writes, followed by the driver's own private bytes. Paper sizes are 32-bit, so a banner of
// any length fits.
struct DeviceSettings
{
    static constexpr int publicSize = 156;

    static constexpr std::uint32_t fieldOrientation = 0x1;
    static constexpr std::uint32_t fieldPaperSize = 0x2;
    static constexpr std::uint32_t fieldPaperLength = 0x4;
    static constexpr std::uint32_t fieldPaperWidth = 0x8;
    static constexpr std::uint32_t fieldCopies = 0x100;

    static constexpr int orientationPortrait = 1;
    static constexpr int orientationLandscape = 2;
    static constexpr int paperUserDefined = 256;

    int size() const { return publicSize + int(driverPrivate.size()); }
    int driverExtra() const { return int(driverPrivate.size()); }

    // Offsets count from the start of the whole block, as drivers document them; both return
    // false when the value would not lie inside the private part.
    bool setPrivateU32(int offset, std::uint32_t value);
    bool setPrivateU8(int offset, std::uint8_t value);
    std::uint32_t privateU32(int offset) const;
    std::uint8_t privateU8(int offset) const;

    std::uint32_t fields = 0;
    int orientation = orientationPortrait;
    int paperSize = 0;
    std::int32_t paperWidth = 0;  // tenths of a millimetre
    std::int32_t paperLength = 0; // tenths of a millimetre
    int copies = 1;
    QByteArray driverPrivate;
};
