#pragma once

#include <QColor>
#include <QString>

// Colours in the settings file are written "#aarrggbb" in lower-case hexadecimal; an invalid
// colour is written as an empty text.
QString colorToText(const QColor &color);
// An empty text, a text of the wrong length or any pair that is not hexadecimal gives an
// invalid colour.
QColor colorFromText(const QString &text);
