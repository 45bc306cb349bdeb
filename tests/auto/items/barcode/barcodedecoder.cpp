/*
 * Renders a barcode outline into a white 300 dpi image, then reads it back by saving it as a PNG
 * in a temporary folder and running zbarimg or dmtxread, found on the executable search path. It
 * returns one string for each non-empty line the tool prints.
 */
#include "barcodedecoder.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// 300 dots per inch is about 11.81 dots per millimetre.
constexpr double dotsPerMillimetre = 300.0 / 25.4;

QStringList zbarArguments()
{
    // Add-ons, UPC-A as its own type, and the less common linear codes are off by default.
    return {QStringLiteral("-q"),
            QStringLiteral("-Sean2.enable"),
            QStringLiteral("-Sean5.enable"),
            QStringLiteral("-Supca.enable"),
            QStringLiteral("-Supce.enable"),
            QStringLiteral("-Si25.enable"),
            QStringLiteral("-Scodabar.enable")};
}

} // namespace

QString BarcodeDecoder::programName(Tool tool)
{
    return tool == Tool::Zbar ? QStringLiteral("zbarimg") : QStringLiteral("dmtxread");
}

bool BarcodeDecoder::isAvailable(Tool tool)
{
    return !QStandardPaths::findExecutable(programName(tool)).isEmpty();
}

QImage BarcodeDecoder::render(const QPainterPath &path, const QSizeF &millimetres, double quietZone)
{
    const QSizeF whole = millimetres + QSizeF(2.0 * quietZone, 2.0 * quietZone);
    QImage image((whole * dotsPerMillimetre).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRectF bounds = path.boundingRect();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(dotsPerMillimetre, dotsPerMillimetre);
    painter.translate(quietZone, quietZone);
    // The outline's bounds are stretched to exactly millimetres on each axis, so the caller sets
    // the aspect, not the path. For 10 × 5 mm with a 2.5 mm quiet zone the image is 15 × 10 mm,
    // which is 177 × 118 pixels.
    painter.scale(millimetres.width() / bounds.width(), millimetres.height() / bounds.height());
    painter.translate(-bounds.topLeft());
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPath(path);
    return image;
}

QStringList BarcodeDecoder::decode(const QImage &image, Tool tool)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("symbol.png"));
    if (!image.save(file)) {
        qWarning("cannot save the rendered symbol");
        return {};
    }
    QStringList arguments
        = tool == Tool::Zbar ? zbarArguments() : QStringList{QStringLiteral("-n")};
    arguments << file;
    QProcess process;
    process.start(programName(tool), arguments);
    // If the tool runs past 60 seconds the result is an empty list, which then fails the caller's
    // comparison.
    if (!process.waitForFinished(60000)) {
        qWarning("%s did not finish", qPrintable(programName(tool)));
        return {};
    }
    // zbarimg converts to UTF-8; dmtxread prints the symbol's bytes, which we encode as Latin-1.
    const QByteArray bytes = process.readAllStandardOutput();
    const QString output
        = tool == Tool::Zbar ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    QStringList found;
    for (QString line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (tool == Tool::Zbar)
            line = line.mid(line.indexOf(QLatin1Char(':')) + 1);
        found << line;
    }
    return found;
}
