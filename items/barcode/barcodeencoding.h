#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

// The text rules of barcodes: what the engine receives, what the human-readable line shows, and
// the PDF417 sizing.
class BarcodeEncoding
{
public:
    // The content as Latin-1 bytes with CR LF and lone LF turned into CR and, when
    // `translateEscapes` is on, \a \b \f \n \r \t \v and a doubled backslash turned into their
    // control characters; any other backslash pair stays as written. Nothing when a character lies
    // outside Latin-1: substituting it would print a symbol that reads as other data.
    static std::optional<QByteArray> dataBytes(const QString &content, bool translateEscapes);

    // The content with the escapes above removed and doubled backslashes shown once.
    static QString displayText(const QString &content);

    // The start and stop characters of a "<start>&<stop>" setting, each A to D in either case,
    // upper-cased; nothing when the setting has another form.
    static std::optional<QPair<char, char>> codabarStartStop(const QString &setting);

    // The PDF417 columns (width) and rows (height) for a content of `length` characters: from the
    // stored columns and rows, the columns follow the rows up until columns × rows holds the
    // content and its error correction. Every input is first clamped to what the symbology allows
    // (error level 0 to 8, columns 1 to 30, rows 3 to 90), and rows stop at 90.
    static QSize pdf417Size(qint64 length, int ecLevel, int columns, int rows);
    static int clampedPdf417EcLevel(int ecLevel);
};
