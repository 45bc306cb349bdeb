#pragma once

#include "data/workbook/workbook.h"

#include <QLocale>
#include <QString>

// Renders a date and time pattern in QDate/QTime notation (d, dd, ddd, dddd, M to MMMM, yy,
// yyyy, h, hh, H, HH, m, mm, s, ss, z, zzz, AP, ap, 'quoted text') from the unpacked parts of
// a workbook date. Working from the parts instead of QDate keeps the dates that QDate cannot
// hold: day 0 of the 1900 system and its 29 February 1900.
namespace DatePattern {

QString render(const QString &pattern, const Workbook::DateTimeParts &parts, const QLocale &locale);

} // namespace DatePattern
