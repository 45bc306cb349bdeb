// Writes the seed records of the barcode record corpus into the folder given as argument: one
// record for each symbology, and a few with options and stored values out of range.
#include "items/barcode/barcodesymbology.h"
#include "items/barcodeitem.h"
#include "platform/dialogscript.h"
#include "tests/support/itemrecordbytes.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

// The record bytes come from ItemRecordBytes::written; the result is false if the file cannot be
// opened or the write fails.
static bool writeRecord(const BarcodeProperties &properties, const QString &path)
{
    BarcodeItem item(nullptr);
    item.setProperties(properties);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(ItemRecordBytes::written(item)) >= 0;
}

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    DialogScript script;
    // Exit status 2 means wrong usage, kept apart from 1 for a failed write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: barcode_records_makecorpus <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    bool written = true;
    // One file per symbology, named by its number and holding its sample content.
    for (const BarcodeSymbology &symbology : BarcodeSymbology::all()) {
        BarcodeProperties properties = BarcodeProperties::linearDefault();
        properties.symbology = symbology.number;
        properties.content = symbology.sample;
        written &= writeRecord(
            properties, folder.filePath(QStringLiteral("symbology-%1").arg(symbology.number)));
    }
    BarcodeProperties text = BarcodeProperties::linearDefault();
    text.printText = true;
    text.textAbove = true;
    text.textAlignment = 2;
    // The escapes are literal backslashes in the content: A, \t, B, two backslashes, then n.
    text.content = QStringLiteral("A\\tB\\\\n");
    written &= writeRecord(text, folder.filePath(QStringLiteral("code128-text-escapes")));
    BarcodeProperties pdf417 = BarcodeProperties::twoDimensionalDefault();
    // Symbology 55 is written here as PDF417; the error level, column count and row count are set
    // past any sensible range.
    pdf417.symbology = 55;
    pdf417.ecLevel = 1000;
    pdf417.columns = -5;
    pdf417.rows = 2147483647;
    written &= writeRecord(pdf417, folder.filePath(QStringLiteral("pdf417-out-of-range")));
    BarcodeProperties failing = BarcodeProperties::linearDefault();
    failing.symbology = 13;
    failing.content = QStringLiteral("1234567890128");
    written &= writeRecord(failing, folder.filePath(QStringLiteral("ean13-failed")));
    // The results are combined with &=, so every file is still tried after a failure, and any
    // failure gives exit status 1.
    return written ? 0 : 1;
}
