#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// Everything the tool shows about one decoded tag, as a readable table or as JSON.
class TagReport
{
public:
    struct Field
    {
        QString key;
        QString label;
        qint64 value = 0;
        QString name;
    };

    QString text;
    bool trim = false;
    QList<Field> fields;
    bool continuous = false;
    int shockWarning = 0;
    int tagLength = 0;
    quint16 computedCrc = 0;
    int storedCrc = 0;
    QString ribbon;
    int batteryState = 0;
    QString driverSetting;

    bool crcMatches() const { return computedCrc == storedCrc; }
    QString toTable() const;
    QJsonObject toJson() const;
};
