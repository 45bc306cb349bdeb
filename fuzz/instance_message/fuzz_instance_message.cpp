// Feeds arbitrary bytes to the instance message decoder. Besides not crashing, a complete
// message must stay within the limits and its arguments must survive encoding and decoding
// again, and an incomplete one must ask for more bytes than it was given, but no more than a
// message may hold.
#include "platform/instancemessage.h"

#include <cstdint>
#include <cstdlib>

static void checkComplete(QByteArrayView bytes, const QStringList &arguments)
{
    if (bytes.size() > InstanceMessage::maxMessageBytes
        || arguments.size() > InstanceMessage::maxArguments) {
        std::abort();
    }
    // Bytes that are not valid in the local encoding come back longer, so only what still fits
    // the limits can be compared.
    const QStringList fitting = InstanceMessage::withinLimits(arguments);
    const InstanceMessage::Decoded again
        = InstanceMessage::decode(InstanceMessage::encode(fitting));
    if (again.status != InstanceMessage::Status::Complete || again.arguments != fitting)
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const InstanceMessage::Decoded decoded = InstanceMessage::decode(bytes);
    switch (decoded.status) {
    case InstanceMessage::Status::Complete:
        checkComplete(bytes, decoded.arguments);
        break;
    case InstanceMessage::Status::Incomplete:
        if (decoded.bytesNeeded <= bytes.size()
            || decoded.bytesNeeded > InstanceMessage::maxMessageBytes) {
            std::abort();
        }
        break;
    case InstanceMessage::Status::Malformed:
        break;
    }
    return 0;
}
