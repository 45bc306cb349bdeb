// Feeds arbitrary bytes to the recovery record reader. Besides not crashing, a record it accepts
// must keep within its limits and read back the same after writing it again.
#include "recovery/recoveryrecord.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const std::optional<RecoveryRecord> record = RecoveryRecord::read(&buffer);
    if (!record)
        return 0;
    if (size > size_t(RecoveryRecord::maximumBytes) || !record->written.isValid())
        std::abort();
    QByteArray again = record->toJson();
    QBuffer againBuffer(&again);
    againBuffer.open(QIODevice::ReadOnly);
    const std::optional<RecoveryRecord> reread = RecoveryRecord::read(&againBuffer);
    // Times keep whole seconds in the file.
    if (!reread || reread->fileName != record->fileName || reread->title != record->title
        || reread->written.toSecsSinceEpoch() != record->written.toSecsSinceEpoch()) {
        std::abort();
    }
    return 0;
}
