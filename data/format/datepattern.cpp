/*
 * Walks a QDate/QTime-style pattern from left to right and builds the text from the unpacked date
 * parts. Quoted runs are copied, and an A or a followed by p becomes the AM or PM marker. Each run
 * of one repeated field letter is passed with its length to field(). The hour style is decided
 * once, before the walk, so an AP anywhere in the pattern puts every h run on the twelve-hour
 * clock.
 */
#include "datepattern.h"

namespace DatePattern {

namespace {

QString padded(int number, int width)
{
    return QString::number(number).rightJustified(width, u'0');
}

// In twelve-hour mode both 0 and 12 show as 12, and 13 shows as 1; H runs bypass this and always
// show 0 to 23.
int hourOnClock(int hour, bool twelveHour)
{
    if (!twelveHour)
        return hour;
    const int onClock = hour % 12;
    return onClock == 0 ? 12 : onClock;
}

// Milliseconds as a decimal fraction of the second without trailing zeros: 500 gives "5",
// 5 gives "005", so the digits always mean what they say after a decimal point.
QString fractionOfSecond(int millisecond)
{
    QString text = padded(millisecond, 3);
    while (text.size() > 1 && text.endsWith(u'0'))
        text.chop(1);
    return text;
}

// A month outside 1 to 12 gives an empty name instead of a locale lookup.
QString monthName(const Workbook::DateTimeParts &parts, const QLocale &locale,
                  QLocale::FormatType type)
{
    return parts.month >= 1 && parts.month <= 12 ? locale.monthName(parts.month, type) : QString();
}

QString dayName(const Workbook::DateTimeParts &parts, const QLocale &locale,
                QLocale::FormatType type)
{
    return parts.dayOfWeek >= 1 && parts.dayOfWeek <= 7 ? locale.dayName(parts.dayOfWeek, type)
                                                        : QString();
}

// Turns one run of a letter into text, where count is the run's length. The letters h, H, m and s
// pad to at most two digits whatever the count. The letter y keeps its surplus letters, so "yyy"
// gives two digits followed by a literal y, and a single y stays "y".
QString field(QChar letter, int count, const Workbook::DateTimeParts &parts, const QLocale &locale,
              bool twelveHour)
{
    switch (letter.unicode()) {
    case 'd':
        if (count >= 4)
            return dayName(parts, locale, QLocale::LongFormat);
        if (count == 3)
            return dayName(parts, locale, QLocale::ShortFormat);
        return padded(parts.day, count);
    case 'M':
        if (count >= 4)
            return monthName(parts, locale, QLocale::LongFormat);
        if (count == 3)
            return monthName(parts, locale, QLocale::ShortFormat);
        return padded(parts.month, count);
    case 'y':
        if (count >= 4)
            return padded(parts.year, 4) + QString(count - 4, u'y');
        if (count >= 2)
            return padded(parts.year % 100, 2) + QString(count - 2, u'y');
        return QStringLiteral("y");
    case 'h':
        return padded(hourOnClock(parts.hour, twelveHour), std::min(count, 2));
    case 'H':
        return padded(parts.hour, std::min(count, 2));
    case 'm':
        return padded(parts.minute, std::min(count, 2));
    case 's':
        return padded(parts.second, std::min(count, 2));
    case 'z':
        // One or two z give the trimmed fraction and three or more give all three digits: 50 ms
        // gives "05" or "050".
        return count >= 3 ? padded(parts.millisecond, 3) : fractionOfSecond(parts.millisecond);
    }
    return QString(count, letter);
}

} // namespace

QString render(const QString &pattern, const Workbook::DateTimeParts &parts, const QLocale &locale)
{
    static const QString fieldLetters = QStringLiteral("dMyhHmsz");
    const bool twelveHour = pattern.contains(QLatin1String("AP"), Qt::CaseInsensitive);
    QString result;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        // A quote starts literal text that runs to the next quote. Two quotes in a row give one
        // quote character, and a quote that is never closed takes the rest of the pattern.
        if (c == u'\'') {
            const qsizetype end = pattern.indexOf(u'\'', i + 1);
            if (end == i + 1)
                result += u'\'';
            else
                result += pattern.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? pattern.size() : end + 1;
        } else if ((c == u'A' || c == u'a') && i + 1 < pattern.size()
                   && pattern.at(i + 1).toLower() == u'p') {
            const QString marker = parts.hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            result += c == u'A' ? marker : marker.toLower();
            i += 2;
        } else if (fieldLetters.contains(c)) {
            qsizetype count = 1;
            while (i + count < pattern.size() && pattern.at(i + count) == c)
                ++count;
            result += field(c, int(count), parts, locale, twelveHour);
            i += count;
        } else {
            result += c;
            ++i;
        }
    }
    return result;
}

} // namespace DatePattern
