#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QString>

#include <optional>
#include <span>

class QFont;

// A ready-made text style of the item palette. It describes how a new text item differs from
// the settings' default text state; fields left empty keep the default's value. The effect
// code, where given, replaces the default's code as a whole.
struct StockTextStyle
{
    // The curve the text runs along, set after the style's state is applied.
    enum class Baseline { None, ArchUp, ArchDown, Ellipse };

    // Untranslated name, marked for translation in the context "StockTextStyle".
    const char *name = nullptr;
    std::optional<int> brushStyle = std::nullopt;
    std::optional<quint16> effects = std::nullopt;
    // The drop shadow offset follows the default font: (n, n) with n its point size / 24.
    bool shadowOffsetFromFont = false;
    bool vertical = false;
    // Alignment code of the text state (2 centres the text).
    std::optional<int> alignment = std::nullopt;
    std::optional<QPointF> perspectivePoint = std::nullopt;
    std::optional<QPointF> deflateAmount = std::nullopt;
    Baseline baseline = Baseline::None;

    QString displayName() const;
    // The shadow offset for the given default font: its integer point size divided by 24,
    // truncated towards zero, in both directions.
    static QPointF shadowOffsetFor(const QFont &defaultFont);
    // The baseline curve in the text's own coordinates; empty for Baseline::None.
    QPainterPath baselineCurve() const;
};

// The text every stock style starts with, marked for translation in "StockTextStyle".
inline constexpr const char stockTextStyleText[] = "TEXT";

// The stock text styles in the order the palette lists them.
std::span<const StockTextStyle> stockTextStyles();

// The style with the given untranslated name, or null.
const StockTextStyle *findStockTextStyle(QStringView name);
