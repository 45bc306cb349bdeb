#pragma once

#include "document/units.h"

#include <QString>

// The Vexa prints files named by a pattern: at most 28 characters, ending "_23.vff" or
// "_36.vff" after the roll the poster was made for. check() says whether a chosen path fits and
// otherwise which path to suggest and what to ask.
class VffName
{
public:
    static constexpr int maximumLength = 28;

    struct Check
    {
        bool accepted = false;
        QString suggestion; // absolute path
        QString question;
    };

    // "_23" or "_36": the roll width in whole inches.
    static QString suffix(millimeters paperWidth);
    static Check check(const QString &path, millimeters paperWidth);
};
