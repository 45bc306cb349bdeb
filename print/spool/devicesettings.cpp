/*
 * Reads and writes little-endian integers in the driver's private bytes of a settings block, using
 * offsets counted from the start of the whole block.
 */
#include "devicesettings.h"

// Maps a block offset to an index into driverPrivate and checks that `size` bytes fit there. For
// example, offset 160 with size 4 gives index 4 and needs at least 8 private bytes; any offset
// below publicSize is refused.
static bool privateRange(const QByteArray &bytes, int offset, int size)
{
    const int start = offset - DeviceSettings::publicSize;
    return start >= 0 && size <= bytes.size() && start <= bytes.size() - size;
}

bool DeviceSettings::setPrivateU32(int offset, std::uint32_t value)
{
    if (!privateRange(driverPrivate, offset, 4))
        return false;
    char *bytes = driverPrivate.data() + (offset - publicSize);
    // Least significant byte first, matching the read in privateU32.
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xff);
    return true;
}

bool DeviceSettings::setPrivateU8(int offset, std::uint8_t value)
{
    if (!privateRange(driverPrivate, offset, 1))
        return false;
    driverPrivate[offset - publicSize] = char(value);
    return true;
}

std::uint32_t DeviceSettings::privateU32(int offset) const
{
    // Out of range reads give 0, which looks the same as a stored 0.
    if (!privateRange(driverPrivate, offset, 4))
        return 0;
    const auto *bytes = reinterpret_cast<const unsigned char *>(driverPrivate.constData())
                        + (offset - publicSize);
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16
           | std::uint32_t(bytes[3]) << 24;
}

std::uint8_t DeviceSettings::privateU8(int offset) const
{
    if (!privateRange(driverPrivate, offset, 1))
        return 0;
    return std::uint8_t(driverPrivate.at(offset - publicSize));
}
