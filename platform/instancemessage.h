#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

// The message a later start sends to the running instance: its command line, written as a Qt
// data stream of version 7 (big-endian): an int32 count, then count times a uint32 length that
// includes a terminating zero byte, followed by that many bytes of the argument in the local
// 8-bit encoding. One message per connection.
//
// The bytes come from another process, so decoding is strict and bounded: it never trusts a
// count or length beyond the limits below, and it tells a message that is still arriving apart
// from one that can never become valid.
class InstanceMessage
{
public:
    enum class Status { Complete, Incomplete, Malformed };

    struct Decoded
    {
        Status status = Status::Incomplete;
        // The arguments, argument 0 first; filled only for a complete message.
        QStringList arguments;
        // For an incomplete message: the buffer must hold at least this many bytes before
        // decoding can get any further, so a receiver need not decode again before then.
        qsizetype bytesNeeded = 0;
    };

    static constexpr int maxArguments = 64;
    static constexpr qsizetype maxArgumentBytes = 64 * 1024;
    static constexpr qsizetype maxTextBytes = 256 * 1024;
    // The largest message the limits allow: count, lengths and texts.
    static constexpr qsizetype maxMessageBytes = 4 + 4 * maxArguments + maxTextBytes;

    static QByteArray encode(const QStringList &arguments);

    // Decodes one whole message; bytes after the message make it malformed.
    static Decoded decode(QByteArrayView bytes);

    // The leading arguments that still make a message within the limits, so that a command
    // line with many or long trailing arguments still reaches the receiver.
    static QStringList withinLimits(const QStringList &arguments);
};
