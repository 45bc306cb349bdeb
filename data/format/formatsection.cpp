/*
 * Parses one section of a spreadsheet-style custom number format and renders a value through it.
 * split() cuts the format text at free semicolons. The constructor rewrites a one-character
 * currency tag, splits the text into meaningful and literal tokens, and drops bracketed codes.
 * formatDate() groups the tokens into free and fixed segments and replaces date codes in a set
 * order. formatNumber() fills one run of number characters with General, fraction or decimal text
 * from the NumberFormat helpers, and assemble() splices it between the other tokens.
 */
#include "formatsection.h"

#include "numberformat.h"

#include <cmath>

namespace {

bool isDigitPlaceholder(QChar c)
{
    return c == u'#' || c == u'?' || c == u'0';
}

bool isNumberCharacter(QChar c)
{
    return isDigitPlaceholder(c) || c == u'.' || c == u',';
}

bool isDateLetter(QChar c)
{
    return c == u'y' || c == u'm' || c == u'd' || c == u'h' || c == u's';
}

// The largest denominator a format may ask for; a longer search would stall the display.
constexpr quint32 maxWrittenDenominator = 99999;

QString padded(int number, int width)
{
    return QString::number(number).rightJustified(width, u'0');
}

// Text of a date section during substitution: inserted values and literal text are fixed, so
// later replacements never scan them again.
struct Segment
{
    QString text;
    bool fixed = false;
};

// Each match of token in free text is cut out and replaced by a fixed segment holding the
// replacement, while the text around it stays free for later tokens. Example: once "yyyy" is
// replaced in "yyyy-mm", only "-mm" can still match "yy" or "mm".
void replaceAll(QList<Segment> *segments, const QString &token, const QString &replacement)
{
    QList<Segment> result;
    for (const Segment &segment : std::as_const(*segments)) {
        if (segment.fixed) {
            result.append(segment);
            continue;
        }
        qsizetype from = 0;
        for (qsizetype at = segment.text.indexOf(token); at >= 0;
             at = segment.text.indexOf(token, from)) {
            result.append({segment.text.mid(from, at - from), false});
            result.append({replacement, true});
            from = at + token.size();
        }
        result.append({segment.text.mid(from), false});
    }
    *segments = result;
}

// Only free segments are searched, so a quoted "AM/PM" does not turn on the twelve-hour clock.
bool containsInFreeText(const QList<Segment> &segments, const QString &text)
{
    return std::any_of(segments.cbegin(), segments.cend(), [&](const Segment &segment) {
        return !segment.fixed && segment.text.contains(text);
    });
}

QString monthName(int month, const QLocale &locale, QLocale::FormatType type)
{
    return month >= 1 && month <= 12 ? locale.monthName(month, type) : QString();
}

QString dayName(int dayOfWeek, const QLocale &locale, QLocale::FormatType type)
{
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? locale.dayName(dayOfWeek, type) : QString();
}

QString tokensText(const QList<QChar> &characters)
{
    return QString(characters.constData(), characters.size());
}

} // namespace

// Quote characters toggle quoting and stay in the section text, and an escaped character is copied
// together with its backslash. Only semicolons that are neither quoted nor escaped cut the text.
// Empty sections are kept: "0;;@" gives "0", "" and "@", so chooseSection still finds each section
// by its position.
QStringList FormatSection::split(const QString &format)
{
    QStringList sections;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && c == u'\\' && i + 1 < format.size()) {
            current += c;
            current += format.at(++i);
            continue;
        } else if (!quoted && c == u';') {
            sections.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    sections.append(current);
    return sections;
}

FormatSection::FormatSection(const QString &section)
{
    QString text = section;
    // A currency tag with a one-character symbol keeps that symbol as literal text.
    const qsizetype tag = text.indexOf(QLatin1String("[$"));
    // In a tag like [$€-407] the symbol sits at tag + 2 and a hyphen at tag + 3. The whole tag
    // becomes an escaped symbol, so "[$€-407]#,##0" reads as "\€#,##0". Tags with longer symbols
    // fail the hyphen test and are removed later with the other bracketed codes.
    if (tag >= 0 && tag + 3 < text.size() && text.at(tag + 3) == u'-') {
        const qsizetype close = text.indexOf(u']', tag);
        if (close > tag + 3)
            text = text.left(tag) + u'\\' + text.at(tag + 2) + text.mid(close + 1);
    }
    // A section wrapped whole in brackets loses only its outer pair, so "[mm]" is read as "mm"
    // instead of being removed as a code.
    if (text.size() >= 2 && text.startsWith(u'[') && text.endsWith(u']'))
        text = text.mid(1, text.size() - 2);
    tokenize(text);
    removeBracketedCodes();
}

void FormatSection::tokenize(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Quoted characters become literal tokens without their quotes; an unclosed quote runs to
        // the end of the section.
        if (c == u'"') {
            const qsizetype close = text.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? text.size() : close;
            for (qsizetype j = i + 1; j < end; ++j)
                m_tokens.append({text.at(j), true});
            i = end;
        } else if (c == u'\\') {
            if (i + 1 < text.size())
                m_tokens.append({text.at(++i), true});
        } else {
            m_tokens.append({c, false});
        }
    }
}

// Removes everything from the first to the last unquoted bracket, like one greedy match.
void FormatSection::removeBracketedCodes()
{
    qsizetype open = -1;
    qsizetype close = -1;
    for (qsizetype i = 0; i < m_tokens.size(); ++i) {
        if (m_tokens.at(i).literal)
            continue;
        // A closing bracket counts only when at least one token lies between it and the opening
        // bracket, so a lone "[]" stays. With "[Red][<100]0" the removed range covers both codes
        // and leaves "0".
        if (open < 0 && m_tokens.at(i).character == u'[')
            open = i;
        else if (open >= 0 && i > open + 1 && m_tokens.at(i).character == u']')
            close = i;
    }
    if (open >= 0 && close > open)
        m_tokens.remove(open, close - open + 1);
}

bool FormatSection::looksLikeDate() const
{
    return std::any_of(m_tokens.cbegin(), m_tokens.cend(), [](const Token &token) {
        return !token.literal && isDateLetter(token.character);
    });
}

QString FormatSection::formatDate(const Workbook::DateTimeParts &parts, const QLocale &locale) const
{
    QList<Segment> segments;
    // Consecutive tokens with the same literal flag form one segment, and literal segments start
    // fixed, so quoted letters are never replaced.
    for (const Token &token : m_tokens) {
        if (segments.isEmpty() || segments.last().fixed != token.literal)
            segments.append({QString(), token.literal});
        segments.last().text += token.character;
    }
    const bool twelveHour = containsInFreeText(segments, QStringLiteral("AM/PM"))
                            || containsInFreeText(segments, QStringLiteral("A/P"));
    // In twelve-hour mode 0 shows as 12 and 15 shows as 3.
    const int hour = twelveHour ? (parts.hour % 12 == 0 ? 12 : parts.hour % 12) : parts.hour;
    const QString milliseconds = padded(parts.millisecond, 3);

    // The order matters: longer codes come first, and minute codes tied to a colon come before
    // "mm" and "m". So "h:mm" shows minutes while "mm/dd" shows the month. Fractions of a second
    // take the first one to three millisecond digits without rounding: 456 ms with ".0" gives
    // ".4".
    const QList<std::pair<QString, QString>> replacements = {
        {QStringLiteral("yyyy"), padded(parts.year, 4)},
        {QStringLiteral("yy"), padded(parts.year % 100, 2)},
        {QStringLiteral("mmmmm"), monthName(parts.month, locale, QLocale::ShortFormat).left(1)},
        {QStringLiteral("mmmm"), monthName(parts.month, locale, QLocale::LongFormat)},
        {QStringLiteral("mmm"), monthName(parts.month, locale, QLocale::ShortFormat)},
        {QStringLiteral(":mm"), u':' + padded(parts.minute, 2)},
        {QStringLiteral(":m"), u':' + QString::number(parts.minute)},
        {QStringLiteral("mm:"), padded(parts.minute, 2) + u':'},
        {QStringLiteral("m:"), QString::number(parts.minute) + u':'},
        {QStringLiteral("mm"), padded(parts.month, 2)},
        {QStringLiteral("m"), QString::number(parts.month)},
        {QStringLiteral("dddd"), dayName(parts.dayOfWeek, locale, QLocale::LongFormat)},
        {QStringLiteral("ddd"), dayName(parts.dayOfWeek, locale, QLocale::ShortFormat)},
        {QStringLiteral("dd"), padded(parts.day, 2)},
        {QStringLiteral("d"), QString::number(parts.day)},
        {QStringLiteral("AM/PM"), parts.hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM")},
        {QStringLiteral("A/P"), parts.hour < 12 ? QStringLiteral("A") : QStringLiteral("P")},
        {QStringLiteral("hh"), padded(hour, 2)},
        {QStringLiteral("h"), QString::number(hour)},
        {QStringLiteral("ss"), padded(parts.second, 2)},
        {QStringLiteral("s"), QString::number(parts.second)},
        {QStringLiteral(".000"), u'.' + milliseconds},
        {QStringLiteral(".00"), u'.' + milliseconds.left(2)},
        {QStringLiteral(".0"), u'.' + milliseconds.left(1)},
    };
    for (const auto &[token, replacement] : replacements)
        replaceAll(&segments, token, replacement);

    QString result;
    for (const Segment &segment : std::as_const(segments))
        result += segment.text;
    return result;
}

QString FormatSection::formatNumber(double value, const QLocale &locale) const
{
    // Padding pairs are removed first, so the character after "_" is not seen by the percent,
    // slash and run scans. Each unquoted percent sign multiplies by 100, so 0.5 under "0%" shows
    // "50%".
    Tokens tokens = withoutPaddingCodes(m_tokens);
    for (const Token &token : std::as_const(tokens)) {
        if (!token.literal && token.character == u'%')
            value *= 100.0;
    }

    NumberRun run;
    qsizetype slash = -1;
    // The slash search starts at the second token, so a leading slash is not read as a fraction
    // bar.
    for (qsizetype i = 1; i < tokens.size() && slash < 0; ++i) {
        if (!tokens.at(i).literal && tokens.at(i).character == u'/')
            slash = i;
    }
    // A "General" code takes precedence over fraction and decimal layouts, and its seven tokens
    // are replaced with formatGeneral() text.
    if (const qsizetype general = findGeneral(tokens); general >= 0)
        run = {NumberFormat::formatGeneral(value), general, general + 6};
    else if (slash > 0)
        run = fractionRun(tokens, slash, value);
    else
        run = decimalRun(&tokens, value, locale);
    return assemble(tokens, run);
}

// "_" reserves the width of the character after it; both are left out of the text.
FormatSection::Tokens FormatSection::withoutPaddingCodes(const Tokens &tokens)
{
    Tokens result;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (!tokens.at(i).literal && tokens.at(i).character == u'_')
            ++i;
        else
            result.append(tokens.at(i));
    }
    return result;
}

// Compares seven consecutive unquoted tokens with "general", ignoring case. Returns the index of
// the first match, or -1 when there is none.
qsizetype FormatSection::findGeneral(const Tokens &tokens)
{
    static const QString general = QStringLiteral("general");
    for (qsizetype i = 0; i + general.size() <= tokens.size(); ++i) {
        qsizetype matched = 0;
        while (matched < general.size() && !tokens.at(i + matched).literal
               && tokens.at(i + matched).character.toLower() == general.at(matched)) {
            ++matched;
        }
        if (matched == general.size())
            return i;
    }
    return -1;
}

FormatSection::NumberRun FormatSection::fractionRun(const Tokens &tokens, qsizetype slash,
                                                    double value)
{
    QList<QChar> before;
    QList<QChar> after;
    for (qsizetype i = 0; i < tokens.size(); ++i)
        (i < slash ? before : after).append(tokens.at(i).character);
    after.removeFirst();
    const QString beforeText = tokensText(before);
    const QString afterText = tokensText(after);

    quint32 maxNumerator = beforeText.endsWith(QLatin1String("???"))  ? 999
                           : beforeText.endsWith(QLatin1String("??")) ? 99
                                                                      : 9;
    quint32 maxDenominator = 9;
    qsizetype denominatorDigits = 0;
    while (slash + 1 + denominatorDigits < tokens.size()
           && !tokens.at(slash + 1 + denominatorDigits).literal
           && tokens.at(slash + 1 + denominatorDigits).character.isDigit()) {
        ++denominatorDigits;
    }
    // Question marks after the slash set the denominator limit. Failing that, a written number
    // such as "/16" caps the search at 16 and the numerator at 15. A written 0 leaves both limits
    // at 9.
    if (afterText.startsWith(QLatin1String("???"))) {
        maxDenominator = 999;
    } else if (afterText.startsWith(QLatin1String("??"))) {
        maxDenominator = 99;
    } else if (denominatorDigits > 0) {
        // A written denominator: numbers too long for the search are capped.
        const qulonglong written = denominatorDigits > 9
                                       ? maxWrittenDenominator
                                       : afterText.left(denominatorDigits).toULongLong();
        if (written > 0) {
            maxDenominator = quint32(std::min<qulonglong>(written, maxWrittenDenominator));
            maxNumerator = maxDenominator - 1;
        }
    }

    NumberRun run;
    run.text = NumberFormat::formatFraction(value, maxNumerator, maxDenominator);
    // The run spans the first to the last unquoted #, ?, 0, period or comma. So in "# ?/16" the
    // digits 1 and 6 lie outside it until the extension below.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (!tokens.at(i).literal && isNumberCharacter(tokens.at(i).character)) {
            if (run.first < 0)
                run.first = i;
            run.last = i;
        }
    }
    // The written denominator belongs to the fraction the run is replaced with.
    if (denominatorDigits > 0 && run.first >= 0 && run.first < slash)
        run.last = std::max(run.last, slash + denominatorDigits);
    return run;
}

FormatSection::NumberRun FormatSection::decimalRun(Tokens *tokens, double value,
                                                   const QLocale &locale)
{
    auto isPlain = [tokens](qsizetype i, QChar c) {
        return i >= 0 && i < tokens->size() && !tokens->at(i).literal
               && tokens->at(i).character == c;
    };
    // This is evaluated again after each removal, because removing a comma changes which token is
    // last.
    auto lastNumberCharacter = [tokens] {
        for (qsizetype i = tokens->size() - 1; i >= 0; --i) {
            if (!tokens->at(i).literal && isNumberCharacter(tokens->at(i).character))
                return i;
        }
        return qsizetype(-1);
    };
    const bool hasPlaceholder = std::any_of(tokens->cbegin(), tokens->cend(), [](const Token &t) {
        return !t.literal && isDigitPlaceholder(t.character);
    });
    // With no #, ? or 0 the run stays empty (first is -1), so assemble() copies every token and a
    // section of plain text shows only that text.
    if (!hasPlaceholder)
        return {};

    // Each comma that ends the number scales it down by a thousand.
    for (qsizetype last = lastNumberCharacter(); isPlain(last, u',');
         last = lastNumberCharacter()) {
        // Example: "#,##0," shows 1234567 as "1,235". The trailing comma divides by 1000 and the
        // remaining comma still turns grouping on.
        tokens->remove(last);
        value /= 1000.0;
    }

    int zeros = 0;
    int hashes = 0;
    int questions = 0;
    qsizetype point = -1;
    for (qsizetype i = 0; i < tokens->size() && point < 0; ++i) {
        if (isPlain(i, u'.'))
            point = i;
    }
    // Decimal places are counted as zeros, then #, then ? directly after the point. If the first
    // placeholder after the point is # or ?, it counts as a required digit. So "0.##" asks for two
    // places, of which at most one can be dropped.
    qsizetype i = point + 1;
    if (point >= 0 && isPlain(i, u'0')) {
        for (; isPlain(i, u'0'); ++i)
            ++zeros;
        for (; isPlain(i, u'#'); ++i)
            ++hashes;
        for (; isPlain(i, u'?'); ++i)
            ++questions;
    } else if (point >= 0 && isPlain(i, u'#')) {
        zeros = 1;
        for (++i; isPlain(i, u'#'); ++i)
            ++hashes;
    } else if (point >= 0 && isPlain(i, u'?')) {
        zeros = 1;
        for (++i; isPlain(i, u'?'); ++i)
            ++questions;
    }

    // Any comma left after the scaling loop turns locale grouping on, wherever it stands.
    bool grouped = false;
    for (qsizetype j = 0; j < tokens->size(); ++j)
        grouped = grouped || isPlain(j, u',');

    QLocale numberLocale = locale;
    numberLocale.setNumberOptions(grouped ? QLocale::DefaultNumberOptions
                                          : QLocale::OmitGroupSeparator);
    // Example: "#,##0.0#" with 1234.5 gives "1,234.50", and one trailing zero is dropped for the #
    // to give "1,234.5". Trailing zeros for ? placeholders are replaced by blanks instead, at most
    // one per ?, so the width is kept.
    QString text = numberLocale.toString(value, 'f', zeros + hashes + questions);
    const QString zero = locale.zeroDigit();
    for (int removed = 0; removed < hashes && text.endsWith(zero); ++removed)
        text.chop(zero.size());
    for (qsizetype at = text.size() - 1, blanked = 0;
         at >= 0 && blanked < questions && text.at(at) == zero.front(); --at, ++blanked) {
        text[at] = u' ';
    }

    NumberRun run;
    run.text = text;
    for (qsizetype j = 0; j < tokens->size(); ++j) {
        if (!tokens->at(j).literal && isNumberCharacter(tokens->at(j).character)) {
            if (run.first < 0)
                run.first = j;
            run.last = j;
        }
    }
    return run;
}

// At run.first the whole run text is written once and the index jumps to run.last. Tokens inside
// the run, such as the space and slash of "# ?/?", are therefore covered by the run text. An empty
// run (first -1) never matches, so every token is copied.
QString FormatSection::assemble(const Tokens &tokens, const NumberRun &run)
{
    QString result;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (i == run.first) {
            result += run.text;
            i = run.last;
            continue;
        }
        const Token &token = tokens.at(i);
        // "*" repeats the next character to fill the cell; one blank stands for it.
        result += !token.literal && token.character == u'*' ? QChar(u' ') : token.character;
    }
    return result;
}
