#pragma once

#include "data/workbook/workbook.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// One section of a custom number format text, read into characters that carry meaning and
// characters that are only shown (quoted text and backslash escapes). Keeping the two apart lets
// quoted letters and punctuation stay literal text in both date and number sections.
class FormatSection
{
public:
    // Splits a format text at the semicolons that are not quoted or escaped, keeping empty
    // sections.
    static QStringList split(const QString &format);

    // Reads a section: a one-character currency tag such as [$€-407] leaves its symbol, and
    // bracketed codes ([Red], [h], conditions) are removed.
    explicit FormatSection(const QString &section);

    bool isEmpty() const { return m_tokens.isEmpty(); }
    // Whether an unquoted, unescaped y, m, d, h or s asks for a date or time.
    bool looksLikeDate() const;
    QString formatDate(const Workbook::DateTimeParts &parts, const QLocale &locale) const;
    QString formatNumber(double value, const QLocale &locale) const;

private:
    struct Token
    {
        QChar character;
        bool literal = false;
    };
    using Tokens = QList<Token>;
    struct NumberRun
    {
        QString text;
        qsizetype first = -1;
        qsizetype last = -1;
    };

    void tokenize(const QString &text);
    void removeBracketedCodes();
    static Tokens withoutPaddingCodes(const Tokens &tokens);
    static qsizetype findGeneral(const Tokens &tokens);
    static NumberRun fractionRun(const Tokens &tokens, qsizetype slash, double value);
    static NumberRun decimalRun(Tokens *tokens, double value, const QLocale &locale);
    static QString assemble(const Tokens &tokens, const NumberRun &run);

    Tokens m_tokens;
};
