// Feeds arbitrary texts to every text input of the supply tag library: tag and trim texts,
// the byte conversion, ribbon names and the CRC self-test, with adjustments taken from the input.
#include <rollchip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The library traces every call; the lines would only slow the fuzzer down and bury the
// replay driver's own report, so they go to /dev/null while one input runs.
class QuietStandardOutput
{
public:
    QuietStandardOutput()
    {
        static const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        std::fflush(stdout);
        m_saved = dup(STDOUT_FILENO);
        if (null >= 0 && m_saved >= 0)
            dup2(null, STDOUT_FILENO);
    }
    ~QuietStandardOutput()
    {
        if (m_saved < 0)
            return;
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
    }
    QuietStandardOutput(const QuietStandardOutput &) = delete;
    QuietStandardOutput &operator=(const QuietStandardOutput &) = delete;

private:
    int m_saved = -1;
};

int32_t takeInt(const uint8_t *&data, size_t &size)
{
    int32_t value = 0;
    if (size >= sizeof value) {
        std::memcpy(&value, data, sizeof value);
        data += sizeof value;
        size -= sizeof value;
    }
    return value;
}

void readEverything()
{
    getVersion();
    getRollWidthInches();
    getRollWidthFrac();
    getRollLengthFeet();
    getColor();
    getFormat();
    getMaterialType();
    getSecondaryColor();
    getSecColorWidthInches();
    getSecColorWidthFrac();
    getSlit();
    getNonContinuousLengthInt();
    getNonContinuousLengthFrac();
    getNonContiguousGapWidth();
    getContinuous();
    getShockWarning();
    getTagLength();
    getCrc();
    getColorStr();
    getSecColorStr();
    getMaterialTypeStr();
    getFormatStr();
    getDrvName();
    passStr();
    calcCrc();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QuietStandardOutput quiet;
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    ++data;
    --size;
    if (mode & 0x10) {
        setColor(takeInt(data, size));
        setMaterial(takeInt(data, size));
        setFormat(takeInt(data, size));
        setBatteryState(takeInt(data, size));
    }
    const std::string text(reinterpret_cast<const char *>(data), size);
    const int length = (mode & 0x20) ? ((mode & 1) ? 84 : 80) : int(text.size());

    switch (mode & 0x7) {
    case 0:
    case 1:
        initSupply(text.c_str(), length);
        break;
    case 2:
    case 3:
        initTrimSupply(text.c_str(), length);
        break;
    case 4:
        xlate2bin64b(text.c_str());
        break;
    case 5:
        setRibbonStr(text.c_str());
        break;
    default:
        testBarrAlgUtil(text.c_str());
        break;
    }
    readEverything();

    const auto *bytes = reinterpret_cast<const uint8_t *>(text.data());
    if (crcSlow(bytes, int(text.size())) != crcFast(bytes, int(text.size())))
        std::abort();
    return 0;
}
