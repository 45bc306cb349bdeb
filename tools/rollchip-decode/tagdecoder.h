#pragma once

#include "tagreport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Decodes one tag or trim text through the library, with its trace lines silenced, and
// gathers every field into a report.
class TagDecoder
{
public:
    struct Request
    {
        QByteArray text;
        QByteArray ribbon = "Petro";
        int batteryState = 0;
    };

    static QStringList ribbonNames();

    std::optional<TagReport> decode(const Request &request);
    QString errorString() const { return m_errorString; }

private:
    bool checkRequest(const Request &request);
    TagReport collectReport(const Request &request, bool trim) const;

    QString m_errorString;
};
