/*
 * Turns a recovery record into a compact JSON object and back. read() treats the file as outside
 * input: it caps the byte count, requires an object with three strings of bounded length, and
 * accepts only a valid time whose UTC year has four digits.
 */
#include "recoveryrecord.h"

#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Names and paths longer than this are not from a poster tab.
constexpr qsizetype maximumTextLength = 4096;

std::optional<QString> textOf(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    // A missing key, a value of another type, or text over the cap all refuse the whole record.
    if (!value.isString() || value.toString().size() > maximumTextLength)
        return std::nullopt;
    return value.toString();
}

} // namespace

QByteArray RecoveryRecord::toJson() const
{
    const QJsonObject object{{QStringLiteral("fileName"), fileName},
                             {QStringLiteral("title"), title},
                             {QStringLiteral("written"), written.toUTC().toString(Qt::ISODate)}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<RecoveryRecord> RecoveryRecord::read(QIODevice *device)
{
    // One byte over the cap is read, so an oversized file is recognised without reading all of it.
    const QByteArray bytes = device->read(maximumBytes + 1);
    if (bytes.size() > maximumBytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const auto fileName = textOf(object, QStringLiteral("fileName"));
    const auto title = textOf(object, QStringLiteral("title"));
    const auto written = textOf(object, QStringLiteral("written"));
    if (!fileName || !title || !written)
        return std::nullopt;
    // A time that does not parse gives an invalid QDateTime, refused just below.
    RecoveryRecord record{*fileName, *title, QDateTime::fromString(*written, Qt::ISODate)};
    // Only years that ISO dates write in four digits can be written back and read again.
    const int year = record.written.toUTC().date().year();
    if (!record.written.isValid() || year < 1 || year > 9999)
        return std::nullopt;
    return record;
}
