#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

class QIODevice;

// What a recovery file needs beside the poster itself: the file the poster belongs to (empty for
// a poster never saved), the name its tab showed, and when it was written. Stored as a small
// JSON object next to the recovery poster; read back as outside input.
struct RecoveryRecord
{
    // Larger record files are refused unread.
    static constexpr qint64 maximumBytes = 64 * 1024;

    QString fileName;
    QString title;
    QDateTime written;

    QByteArray toJson() const;
    // The record in a device opened for reading, or nothing when it is not a whole, sound record.
    static std::optional<RecoveryRecord> read(QIODevice *device);

    bool operator==(const RecoveryRecord &other) const = default;
};
