/*
 * Converts colours to and from the nine-character "#aarrggbb" text of the settings file. Writing
 * pads each channel to two lower-case hexadecimal digits; reading parses four two-digit pairs
 * after the '#'.
 */
#include "app/colortext.h"

QString colorToText(const QColor &color)
{
    if (!color.isValid())
        return {};
    return QStringLiteral("#%1%2%3%4")
        .arg(color.alpha(), 2, 16, QLatin1Char('0'))
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'));
}

static int hexPair(const QString &text, int position)
{
    bool ok = false;
    const int value = text.mid(position, 2).toInt(&ok, 16);
    // Both characters must also be letters or digits, so a pair holding a sign or a space gives -1
    // even if toInt accepts it.
    return ok && text.at(position).isLetterOrNumber() && text.at(position + 1).isLetterOrNumber()
               ? value
               : -1;
}

QColor colorFromText(const QString &text)
{
    if (text.size() != 9 || text.at(0) != QLatin1Char('#'))
        return {};
    const int alpha = hexPair(text, 1);
    const int red = hexPair(text, 3);
    const int green = hexPair(text, 5);
    const int blue = hexPair(text, 7);
    if (alpha < 0 || red < 0 || green < 0 || blue < 0)
        return {};
    // QColor takes alpha last while the text puts it first; for example, "#80ff0000" gives red
    // with alpha 128.
    return QColor(red, green, blue, alpha);
}
