/*
 * Encodes with QDataStream but decodes by hand, so that decode can check every count and length
 * against the limits before acting on it. decode walks the buffer one field at a time. When it
 * runs short, it reports the byte count it needs next. withinLimits counts bytes the way decode
 * does, so a list it keeps passes decode's count and size limits.
 */
#include "platform/instancemessage.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

namespace {

constexpr qsizetype fieldBytes = 4;

InstanceMessage::Decoded malformed()
{
    return {InstanceMessage::Status::Malformed, {}, 0};
}

InstanceMessage::Decoded incomplete(qsizetype bytesNeeded)
{
    return {InstanceMessage::Status::Incomplete, {}, bytesNeeded};
}

quint32 readField(QByteArrayView bytes, qsizetype offset)
{
    return qFromBigEndian<quint32>(bytes.data() + offset);
}

} // namespace

QByteArray InstanceMessage::encode(const QStringList &arguments)
{
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_0);
    out.setByteOrder(QDataStream::BigEndian);
    out << qint32(arguments.size());
    for (const QString &argument : arguments) {
        // For "ab" the stream holds the length 3, then 'a', 'b' and the zero byte.
        const QByteArray text = argument.toLocal8Bit();
        // constData() ends in a zero byte, which the length includes.
        out.writeBytes(text.constData(), text.size() + 1);
    }
    return message;
}

InstanceMessage::Decoded InstanceMessage::decode(QByteArrayView bytes)
{
    if (bytes.size() < fieldBytes)
        return incomplete(fieldBytes);
    // The count is read unsigned, so one with its top bit set turns negative here and is rejected.
    const qint32 count = qint32(readField(bytes, 0));
    if (count < 0 || count > maxArguments)
        return malformed();

    Decoded decoded;
    qsizetype offset = fieldBytes;
    qsizetype textBytes = 0;
    for (qint32 i = 0; i < count; ++i) {
        if (bytes.size() - offset < fieldBytes)
            return incomplete(offset + fieldBytes);
        const quint32 length = readField(bytes, offset);
        offset += fieldBytes;
        if (length == 0 || length > quint32(maxArgumentBytes))
            return malformed();
        textBytes += length;
        // The running total is checked before the text has arrived, so an oversized length is
        // refused at once rather than waited for.
        if (textBytes > maxTextBytes)
            return malformed();
        if (bytes.size() - offset < qsizetype(length))
            return incomplete(offset + length);
        const QByteArrayView text = bytes.sliced(offset, length - 1);
        // The text ends in its zero byte and holds no other: a command-line argument cannot.
        if (bytes.at(offset + length - 1) != '\0' || text.contains('\0'))
            return malformed();
        decoded.arguments.append(QString::fromLocal8Bit(text));
        offset += length;
    }
    if (offset != bytes.size())
        return malformed();
    decoded.status = Status::Complete;
    return decoded;
}

QStringList InstanceMessage::withinLimits(const QStringList &arguments)
{
    QStringList kept;
    qsizetype textBytes = 0;
    for (const QString &argument : arguments) {
        // The first argument that breaks a limit ends the list, and any after it are dropped too.
        // The kept arguments therefore stay in order, with arguments 0 and 1 first.
        const qsizetype length = argument.toLocal8Bit().size() + 1;
        textBytes += length;
        if (kept.size() == maxArguments || length > maxArgumentBytes || textBytes > maxTextBytes)
            break;
        kept.append(argument);
    }
    return kept;
}
