/*
 * Turns a cell value and its number format identifier into display text. formatNumber() first asks
 * the book for a custom format text. Without one, the identifier picks a built-in kind: General, a
 * fixed number style, a fraction with a denominator limit, or a date pattern rendered by
 * DatePattern from parts the book unpacks. Custom texts go to formatCustom(), which picks a
 * section by the value's sign and lets FormatSection render it; FormatSection in turn uses
 * formatGeneral() and formatFraction().
 */
#include "numberformat.h"

#include "datepattern.h"
#include "formatsection.h"

#include "data/workbook/bookinterface.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>
#include <numeric>

namespace NumberFormat {

namespace {

// How a built-in identifier renders a plain number.
struct NumberStyle
{
    int decimals = 0;
    bool grouped = false;
    bool parenthesisedNegative = false;
    bool percent = false;
    bool currency = false;
    bool accountingCurrency = false;
    char notation = 'f';
};

enum class BuiltIn { General, Number, Fraction9, Fraction99, Date };

// Identifiers outside every listed range, 0 included, fall back to General.
BuiltIn builtInKind(int id)
{
    if (id == 12)
        return BuiltIn::Fraction9;
    if (id == 13)
        return BuiltIn::Fraction99;
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47))
        return BuiltIn::Date;
    if ((id >= 1 && id <= 11) || (id >= 37 && id <= 44) || id == 48)
        return BuiltIn::Number;
    return BuiltIn::General;
}

NumberStyle numberStyle(int id)
{
    NumberStyle style;
    switch (id) {
    case 2:
        style.decimals = 2;
        break;
    case 3:
        style.grouped = true;
        break;
    case 4:
        style.decimals = 2;
        style.grouped = true;
        break;
    case 5:
    case 6:
    case 7:
    case 8:
        style.decimals = id >= 7 ? 2 : 0;
        style.currency = true;
        style.parenthesisedNegative = true;
        break;
    case 9:
    case 10:
        style.decimals = id == 10 ? 2 : 0;
        style.percent = true;
        break;
    case 11:
        style.decimals = 2;
        style.notation = 'E';
        break;
    case 37:
    case 38:
    case 39:
    case 40:
    case 41:
    case 42:
    case 43:
    case 44:
        style.decimals = (id == 39 || id == 40 || id == 43 || id == 44) ? 2 : 0;
        style.grouped = true;
        style.parenthesisedNegative = true;
        style.accountingCurrency = id == 42 || id == 44;
        break;
    default: // 1 and 48: whole numbers
        break;
    }
    return style;
}

// The sign is removed before scaling and wrapped around the finished text. So identifier 8 shows
// -1234.5 as "($1234.50)" and identifier 10 shows 0.125 as "12.50%". The accounting form pads the
// text to ten characters before prefixing it. Symbol and parentheses go through translation.
QString formatStyled(double value, const NumberStyle &style)
{
    QLocale locale;
    locale.setNumberOptions(style.grouped ? QLocale::DefaultNumberOptions
                                          : QLocale::OmitGroupSeparator);
    const bool negative = style.parenthesisedNegative && value < 0;
    if (negative)
        value = -value;
    if (style.percent)
        value *= 100.0;
    QString text = locale.toString(value, style.notation, style.decimals);
    if (style.currency)
        text = QCoreApplication::translate("XlTableModel", "$%1").arg(text);
    if (style.percent)
        text += u'%';
    if (negative)
        text = QCoreApplication::translate("XlTableModel", "(%1)").arg(text);
    if (style.accountingCurrency)
        text
            = QCoreApplication::translate("XlTableModel", "$%1").arg(text.rightJustified(10, u' '));
    return text;
}

QString datePattern(int id)
{
    // Only identifier 14 follows the system's short date format. An identifier with no pattern
    // here gives an empty pattern and so empty text.
    switch (id) {
    case 14:
        return QLocale::system().dateFormat(QLocale::ShortFormat);
    case 15:
        return QStringLiteral("d-MMM-yy");
    case 16:
        return QStringLiteral("d-MMM");
    case 17:
        return QStringLiteral("MMM-yy");
    case 18:
        return QStringLiteral("h:mm AP");
    case 19:
        return QStringLiteral("h:mm:ss AP");
    case 20:
        return QStringLiteral("H:mm");
    case 21:
    case 46:
        return QStringLiteral("H:mm:ss");
    case 22:
        return QStringLiteral("M/d/yy H:mm");
    case 45:
        return QStringLiteral("mm:ss");
    case 47:
        return QStringLiteral("mm:ss.z");
    }
    return QString();
}

// The section of a custom format that applies to the value; negative values shown by their
// own section lose their sign, as that section writes it.
QString chooseSection(const QStringList &sections, double *value)
{
    switch (sections.size()) {
    case 1:
        return sections.at(0);
    case 2:
        if (*value < 0) {
            *value = -*value;
            return sections.at(1);
        }
        return sections.at(0);
    case 3:
    case 4:
        if (*value == 0)
            return sections.at(2);
        if (*value < 0) {
            *value = -*value;
            return sections.at(1);
        }
        return sections.at(0);
    }
    return QString();
}

// Fractions are searched up to this denominator; larger limits only cost time.
constexpr quint32 largestDenominator = 99999;
// Whole parts beyond this do not fit a 64-bit integer; such values show in general form.
constexpr double largestWholePart = 9.0e18;

} // namespace

QString formatNumber(double value, int numberFormatId, const Workbook::BookInterface *book)
{
    if (!book)
        return QString();
    const QString custom = book->customNumberFormat(numberFormatId);
    // Only a null text means no custom format; an empty text takes the custom path and ends in
    // General form.
    if (!custom.isNull())
        return formatCustom(value, custom, book);
    switch (builtInKind(numberFormatId)) {
    case BuiltIn::General:
        return formatGeneral(value);
    case BuiltIn::Number:
        return formatStyled(value, numberStyle(numberFormatId));
    case BuiltIn::Fraction9:
        return formatFraction(value, 9, 9);
    case BuiltIn::Fraction99:
        return formatFraction(value, 99, 99);
    case BuiltIn::Date:
        return formatDate(value, numberFormatId, book);
    }
    return QString();
}

QString formatCustom(double value, const QString &format, const Workbook::BookInterface *book)
{
    if (!book)
        return QString();
    const QString chosen = chooseSection(FormatSection::split(format), &value);
    const FormatSection section(chosen);
    if (section.isEmpty())
        return formatGeneral(value);
    Workbook::DateTimeParts parts;
    // A section that looks like a date is rendered as a number when the book cannot unpack the
    // value.
    if (section.looksLikeDate() && book->unpackDate(value, &parts))
        return section.formatDate(parts, QLocale());
    return section.formatNumber(value, QLocale());
}

QString formatDate(double value, int numberFormatId, const Workbook::BookInterface *book)
{
    Workbook::DateTimeParts parts;
    if (!book || !book->unpackDate(value, &parts))
        return QString();
    // Day and month names for identifier 14 come from the system locale, matching its system
    // pattern.
    const QLocale locale = numberFormatId == 14 ? QLocale::system() : QLocale();
    return DatePattern::render(datePattern(numberFormatId), parts, locale);
}

QString formatFraction(double value, quint32 maxNumerator, quint32 maxDenominator)
{
    if (value == 0)
        return QStringLiteral("0");
    if (!std::isfinite(value) || std::fabs(value) >= largestWholePart)
        return formatGeneral(value);
    maxDenominator = std::clamp<quint32>(maxDenominator, 1, largestDenominator);

    const qint64 whole = qint64(value);
    const double fraction = std::fabs(value - double(whole));
    qint64 numerator = 1;
    qint64 denominator = 1;
    double bestError = 999999.0;
    // Each denominator up to the limit gets its nearest numerator, capped by maxNumerator. The
    // strict comparison keeps the first best, so ties go to the smallest denominator: 0.5 gives
    // 1/2, not 2/4. The start value of bestError ensures d = 1 is always taken.
    for (qint64 d = 1; d <= maxDenominator; ++d) {
        const qint64 n = std::min<qint64>(qint64(double(d) * fraction + 0.5), maxNumerator);
        const double error = std::fabs(double(n) / double(d) - fraction);
        if (error < bestError) {
            numerator = n;
            denominator = d;
            bestError = error;
        }
    }

    const bool negative = value < 0;
    // A fraction that rounds up to a whole moves the whole part away from zero. With limit 9, 2.97
    // gives 1/1 and so "3", and -2.97 gives "-3".
    if (numerator == denominator)
        return QString::number(negative ? whole - 1 : whole + 1);
    const qint64 divisor = std::gcd(numerator, denominator);
    numerator /= divisor;
    denominator /= divisor;
    // A fraction that rounds to nothing shows only the whole part: 2.01 with limit 9 gives 0/1 and
    // so "2".
    if (numerator == 0)
        return QString::number(whole);
    // The whole part carries the sign when it is not zero, as in "-2 1/4"; otherwise the sign is
    // written before the fraction, as in "-1/4".
    if (whole != 0)
        return QStringLiteral("%1 %2/%3").arg(whole).arg(numerator).arg(denominator);
    return QStringLiteral("%1%2/%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(numerator)
        .arg(denominator);
}

QString formatGeneral(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // The value gets nine fixed decimals, then trailing zeros and a bare point are removed. So 1.5
    // gives "1.5" and 2.0 gives "2". -0.0000000001 becomes "-0.000000000", then "-0", and is
    // returned as "0".
    QString text = locale.toString(value, 'f', 9);
    const QString point = locale.decimalPoint();
    if (!text.contains(point))
        return text;
    const QString zero = locale.zeroDigit();
    while (text.endsWith(zero))
        text.chop(zero.size());
    if (text.endsWith(point))
        text.chop(point.size());
    if (text == locale.negativeSign() + zero)
        return zero;
    return text;
}

} // namespace NumberFormat
