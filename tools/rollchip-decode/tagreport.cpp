/*
 * Formats a TagReport two ways: toTable builds fixed-width lines, with the label padded to 38
 * characters, the value right-aligned in 8 and an optional name after two spaces, while toJson
 * builds an object with a fields array and nested crc data. The trim-only shock warning and tag
 * length appear in either form only when trim is set, and both forms take CRC agreement from
 * crcMatches.
 */
#include "tagreport.h"

#include <QJsonArray>

namespace {

constexpr int LabelWidth = 38;
constexpr int ValueWidth = 8;

QString tableLine(const QString &label, const QString &value, const QString &name = {})
{
    // leftJustified does not truncate here, so a label longer than 38 characters pushes the value
    // right instead of being cut.
    QString line = label.leftJustified(LabelWidth) + value.rightJustified(ValueWidth);
    if (!name.isEmpty())
        line += QLatin1String("  ") + name;
    return line + QLatin1Char('\n');
}

QString hex16(quint16 value)
{
    // For 171, arg gives 0x00ab, toUpper makes it 0X00AB, and the replace restores the lower-case
    // prefix, giving 0x00AB.
    return QStringLiteral("0x%1")
        .arg(value, 4, 16, QLatin1Char('0'))
        .toUpper()
        .replace(QLatin1String("0X"), QLatin1String("0x"));
}

} // namespace

QString TagReport::toTable() const
{
    QString table
        = tableLine(QStringLiteral("Field"), QStringLiteral("Value"), QStringLiteral("Name"));
    // 68 dashes: the label and value widths, the two-space gap and 20 for the name column.
    table += QString(LabelWidth + ValueWidth + 2 + 20, QLatin1Char('-')) + QLatin1Char('\n');
    // Text rows leave the value column blank and carry their text in the name column.
    table += tableLine(trim ? QStringLiteral("Trim text") : QStringLiteral("Tag text"), QString(),
                       text);
    for (const Field &field : fields)
        table += tableLine(field.label, QString::number(field.value), field.name);
    table += tableLine(QStringLiteral("Continuous"), QString::number(continuous ? 1 : 0),
                       continuous ? QStringLiteral("yes") : QStringLiteral("no"));
    if (trim) {
        table += tableLine(QStringLiteral("Shock warning"), QString::number(shockWarning));
        table += tableLine(QStringLiteral("Tag length"), QString::number(tagLength));
    }
    table += tableLine(QStringLiteral("CRC-16 of the tag bytes"), hex16(computedCrc));
    // The cast only shapes the printed digits; crcMatches compares against the full int.
    table += tableLine(QStringLiteral("Stored CRC"), hex16(quint16(storedCrc)));
    table += tableLine(QStringLiteral("CRC check"), QString(),
                       crcMatches() ? QStringLiteral("matches") : QStringLiteral("does not match"));
    table += tableLine(QStringLiteral("Ribbon"), QString(), ribbon);
    table += tableLine(QStringLiteral("Battery state"), QString::number(batteryState));
    table += tableLine(QStringLiteral("Driver setting"), QString(), driverSetting);
    return table;
}

QJsonObject TagReport::toJson() const
{
    QJsonArray fieldArray;
    for (const Field &field : fields) {
        QJsonObject object{{QStringLiteral("key"), field.key},
                           {QStringLiteral("label"), field.label},
                           {QStringLiteral("value"), field.value}};
        // A field without a name gets no name key at all, not an empty string.
        if (!field.name.isEmpty())
            object.insert(QStringLiteral("name"), field.name);
        fieldArray.append(object);
    }
    QJsonObject json{
        {QStringLiteral("text"), text},
        {QStringLiteral("kind"), trim ? QStringLiteral("trim") : QStringLiteral("tag")},
        {QStringLiteral("fields"), fieldArray},
        {QStringLiteral("continuous"), continuous},
        {QStringLiteral("crc"), QJsonObject{{QStringLiteral("computed"), int(computedCrc)},
                                            {QStringLiteral("stored"), storedCrc},
                                            {QStringLiteral("matches"), crcMatches()}}},
        {QStringLiteral("ribbon"), ribbon},
        {QStringLiteral("batteryState"), batteryState},
        {QStringLiteral("driverSetting"), driverSetting},
    };
    // The trim-only values go in their own object, which plain tags do not have.
    if (trim) {
        json.insert(QStringLiteral("trimHeader"),
                    QJsonObject{{QStringLiteral("shockWarning"), shockWarning},
                                {QStringLiteral("tagLength"), tagLength}});
    }
    return json;
}
