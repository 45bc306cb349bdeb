/*
 * Tests for the barcode canvas item. Records are built byte by byte, read back through
 * ItemRecordBytes and written again to check an exact round trip. The tests also cover square
 * scaling, the effect mask, cloning, merge results, the single undo step per edit, and whether a
 * rendered item decodes with an external decoder. DialogScript captures the dialog requests the
 * item makes, so warnings are asserted and never shown. Global barcode and display settings are
 * reset before each test, because some tests change them through static setters.
 */
#include "barcodedecoder.h"
#include "tests/support/itemrecordbytes.h"

#include "document/displaysettings.h"
#include "document/file/itemrecordprefix.h"
#include "document/scene.h"
#include "document/undo/history.h"
#include "items/barcode/barcodelayout.h"
#include "items/barcodeitem.h"
#include "platform/dialogscript.h"

#include <QDataStream>
#include <QPainter>
#include <QTest>

#include <limits>

namespace {

// A barcode record with valid values: the common prefix, the path item body, the merge item
// strings and the barcode fields.
struct Record
{
    // readingTriesAnew expects this scale back unchanged from the item, so the transform is what
    // carries the item's size in a record.
    QTransform transform = QTransform::fromScale(4.0, 2.0);
    QString content = QStringLiteral("123");
    QString fieldName;
    qint32 symbology = 20;
    bool valid = true;
    bool printText = false;
    QFont font{QStringLiteral("Arial"), 12};
    bool textAbove = false;
    qint32 textAlignment = 0;
    bool checkDigit = false;
    QString ratio;
    qint32 ecLevel = 0;
    qint32 columns = 0;
    qint32 rows = 0;

    // Field order and the pinned stream version must match the item's reader and writer exactly,
    // because recordRoundTrip compares the rewritten bytes with these bytes.
    QByteArray bytes() const
    {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        // Pinning the version fixes how doubles, QFont and QTransform are encoded, so the bytes do
        // not depend on the Qt version the test runs under.
        stream.setVersion(QDataStream::Qt_4_7);
        ItemRecordPrefix prefix;
        prefix.x = 10.0;
        prefix.y = 20.0;
        prefix.z = 0.5;
        prefix.transform = transform;
        prefix.serialNumber = 7;
        prefix.write(stream);
        // Solid brush, pen 0 solid, square cap, bevel join, miter 2, no effects, dotted frame.
        stream << qint32(Qt::SolidPattern) << 0.0 << qint32(Qt::SolidLine) << qint32(Qt::SquareCap)
               << qint32(Qt::BevelJoin) << 2.0 << qint32(0) << 0.0 << qint32(Qt::DotLine);
        // Four null points, then a double, two points and a double, complete the path item body
        // with zero values.
        for (int i = 0; i < 4; ++i)
            stream << QPointF();
        stream << 0.0 << QPointF() << QPointF() << 0.0;
        // The content, then an empty string, then the field name, in that order.
        stream << content << QString() << fieldName;
        // The barcode fields follow the merge strings; out-of-range values are written as given,
        // so the reader's handling of them can be tested.
        stream << symbology << valid << printText << font << textAbove << textAlignment
               << checkDigit << ratio << ecLevel << columns << rows;
        return bytes;
    }
};

// Returns null when the record does not produce a BarcodeItem. Ownership is released from the
// CanvasItem pointer only after the cast succeeds, so a wrong item type is deleted rather than
// leaked.
std::unique_ptr<BarcodeItem> readBarcode(const QByteArray &bytes, int typeCode)
{
    std::unique_ptr<CanvasItem> item = ItemRecordBytes::read(bytes, typeCode);
    auto *barcode = dynamic_cast<BarcodeItem *>(item.get());
    if (barcode)
        item.release();
    return std::unique_ptr<BarcodeItem>(barcode);
}

// Starts from the two-dimensional defaults and changes only the symbology and content, so tests
// compare against a value they can rebuild.
BarcodeProperties qrCode(const QString &content)
{
    BarcodeProperties properties = BarcodeProperties::twoDimensionalDefault();
    properties.symbology = 58;
    properties.content = content;
    return properties;
}

} // namespace

class TestBarcodeItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void recordRoundTrip_data();
    void recordRoundTrip();
    void readingTriesAnew_data();
    void readingTriesAnew();
    void squareScale_data();
    void squareScale();
    void effectsKeepInvertAndFrame();
    void cloneCopiesEverything();
    void merge_data();
    void merge();
    void printedItemDecodes_data();
    void printedItemDecodes();
    void editIsOneUndoStep();
};

// Settings are static and printedItemDecodes changes the escape translation, so resetting them
// here stops one test's settings from leaking into the next.
void TestBarcodeItem::init()
{
    DisplaySettings::instance().restoreDefaults();
    BarcodeItem::setSettings({});
}

void TestBarcodeItem::recordRoundTrip_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("recordCode");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("valid");

    Record linear;
    linear.printText = true;
    linear.textAbove = true;
    linear.textAlignment = 2;
    linear.ratio = QStringLiteral("2.5");
    linear.fieldName = QStringLiteral("Article");
    QTest::newRow("Code 128 with its text")
        << linear.bytes() << int(LinearBarcodeItemType) << int(LinearBarcodeItemType) << true;
    Record qr;
    qr.symbology = 58;
    qr.content = QStringLiteral("https://example.org");
    qr.ecLevel = 3;
    qr.transform = QTransform::fromScale(5.0, 5.0);
    QTest::newRow("QR Code") << qr.bytes() << int(TwoDBarcodeItemType) << int(TwoDBarcodeItemType)
                             << true;
    // The record code says linear, but the item's type is expected to follow the stored symbology.
    QTest::newRow("kind follows the symbology, not the record code")
        << qr.bytes() << int(LinearBarcodeItemType) << int(TwoDBarcodeItemType) << true;
    Record pdf417 = qr;
    pdf417.symbology = 55;
    // These sizes are out of range, yet the round trip must reproduce them byte for byte, so the
    // item keeps the raw values.
    pdf417.ecLevel = 1000;
    pdf417.columns = -5;
    pdf417.rows = std::numeric_limits<qint32>::max();
    pdf417.transform = QTransform::fromScale(3.0, 3.0);
    QTest::newRow("PDF417 sizes out of range are kept")
        << pdf417.bytes() << int(TwoDBarcodeItemType) << int(TwoDBarcodeItemType) << true;
    Record failed;
    failed.symbology = 13;
    failed.content = QStringLiteral("1234567890128");
    failed.valid = false;
    // The stored valid flag is false and the rebuild fails again, so one dialog request is
    // expected.
    QTest::newRow("a build that still fails")
        << failed.bytes() << int(LinearBarcodeItemType) << int(LinearBarcodeItemType) << false;
}

void TestBarcodeItem::recordRoundTrip()
{
    QFETCH(QByteArray, record);
    QFETCH(int, recordCode);
    QFETCH(int, kind);
    QFETCH(bool, valid);

    // Created before reading so that it captures any warning raised while the record is loaded.
    DialogScript script;
    const std::unique_ptr<BarcodeItem> item = readBarcode(record, recordCode);
    QVERIFY(item);
    QCOMPARE(item->type(), kind);
    QCOMPARE(item->isValid(), valid);
    // A valid item must have raised no dialog; an invalid one must have raised at least one.
    QCOMPARE(script.requests().isEmpty(), valid);
    QCOMPARE(ItemRecordBytes::written(*item), record);
}

void TestBarcodeItem::readingTriesAnew_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("storedValid");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("warning");

    // The stored valid flag is not taken as given: the item builds again on read. A record saved
    // as failed becomes valid when its content now builds.
    QTest::newRow("saved after a failed build, builds now")
        << "123456789012" << false << true << QString();
    // The stored flag says valid, but 13 digits fail the rebuild; the warning reports the required
    // length of 12.
    QTest::newRow("EAN-13 with 13 digits")
        << "1234567890128" << true << false
        << "Mismatch between required text length (12) and actual text length (13)";
}

void TestBarcodeItem::readingTriesAnew()
{
    QFETCH(QString, content);
    QFETCH(bool, storedValid);
    QFETCH(bool, valid);
    QFETCH(QString, warning);

    Record record;
    record.symbology = 13;
    record.content = content;
    record.valid = storedValid;
    DialogScript script;
    const std::unique_ptr<BarcodeItem> item = readBarcode(record.bytes(), LinearBarcodeItemType);
    QVERIFY(item);
    QCOMPARE(item->isValid(), valid);
    if (warning.isEmpty()) {
        // A successful rebuild must stay silent.
        QVERIFY(script.requests().isEmpty());
    } else {
        QCOMPARE(script.requests().size(), 1);
        QCOMPARE(script.requests().first().kind, Dialogs::Kind::Warning);
        QCOMPARE(script.requests().first().title, QStringLiteral("Barcode"));
        QCOMPARE(script.requests().first().text, warning);
    }
    // Visible and within reach either way: the symbol, or a frame of the symbol's size.
    QCOMPARE(item->boundingRect(), BarcodeLayout::frame());
    // The stored transform holds the size; the linear default aspect does not replace it.
    QCOMPARE(item->scale(), QPointF(4.0, 2.0));
    // Position comes from the common record prefix, which sets x to 10 and y to 20.
    QCOMPARE(item->position(), QPointF(10.0, 20.0));
}

void TestBarcodeItem::squareScale_data()
{
    QTest::addColumn<int>("symbology");
    QTest::addColumn<QPointF>("asked");
    QTest::addColumn<QPointF>("expected");

    // With the scale first set to (2, 2), the rows expect the axis that moved further to win: x
    // moves by 3 here, so (5, 5).
    QTest::newRow("QR Code, width dragged") << 58 << QPointF(5, 2) << QPointF(5, 5);
    // Here y moves by 5 and x only by 0.5, so both axes take 7.
    QTest::newRow("QR Code, height dragged") << 58 << QPointF(2.5, 7) << QPointF(7, 7);
    // Both axes move by 2 from the prior scale; the tie keeps x, giving (4, 4).
    QTest::newRow("Aztec, tie goes to x") << 92 << QPointF(4, 0) << QPointF(4, 4);
    QTest::newRow("PDF417 is not square") << 55 << QPointF(5, 3) << QPointF(5, 3);
    QTest::newRow("Code 128 is not square") << 20 << QPointF(5, 3) << QPointF(5, 3);
}

void TestBarcodeItem::squareScale()
{
    QFETCH(int, symbology);
    QFETCH(QPointF, asked);
    QFETCH(QPointF, expected);

    BarcodeItem item(nullptr);
    BarcodeProperties properties = qrCode(QStringLiteral("Scale"));
    properties.symbology = symbology;
    QVERIFY(item.setProperties(properties));
    // Sets the earlier scale that the next call is measured against.
    item.setScale(QPointF(2, 2));
    item.setScale(asked);
    QCOMPARE(item.scale(), expected);
}

void TestBarcodeItem::effectsKeepInvertAndFrame()
{
    BarcodeItem item(nullptr);
    // Only bits 0x001 and 0x008 survive: 0x013 masked gives 0x001.
    item.setEffects(0x013);
    QCOMPARE(item.effects(), quint16(0x001));
    // 0x1ff masked by the same two bits gives 0x009.
    item.setEffects(0x1ff);
    QCOMPARE(item.effects(), quint16(0x009));
}

void TestBarcodeItem::cloneCopiesEverything()
{
    BarcodeItem item(nullptr);
    BarcodeProperties properties = qrCode(QStringLiteral("Clone"));
    properties.symbology = 55;
    // An unusual column count and ratio check that the clone copies every property, not only the
    // defaults.
    properties.columns = 99;
    properties.ratio = QStringLiteral("3");
    properties.printText = true;
    QVERIFY(item.setProperties(properties));
    item.setFieldName(QStringLiteral("Field"));
    item.setExtraText(QStringLiteral("Extra"));
    item.setEffects(PathItem::Invert);
    const std::unique_ptr<CanvasItem> copy(item.clone(nullptr));
    auto *barcode = dynamic_cast<BarcodeItem *>(copy.get());
    QVERIFY(barcode);
    QCOMPARE(barcode->properties(), properties);
    QCOMPARE(barcode->fieldName(), QStringLiteral("Field"));
    QCOMPARE(barcode->extraText(), QStringLiteral("Extra"));
    QCOMPARE(barcode->effects(), quint16(PathItem::Invert));
    // An equal path shows the clone carries the built symbol, not just the inputs for it.
    QCOMPARE(barcode->currentPath(), item.currentPath());
    // The clone's type follows the symbology set here, which was changed from the QR default.
    QCOMPARE(barcode->type(), int(TwoDBarcodeItemType));
}

void TestBarcodeItem::merge_data()
{
    QTest::addColumn<int>("symbology");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("boxes");

    // Result 1: the field does not match, so the content and path stay as they were and no dialog
    // is raised.
    QTest::newRow("another field") << 13 << "Other"
                                   << "999999999999" << 1 << "123456789012" << 0;
    QTest::newRow("value shown") << 13 << "Article"
                                 << "400638133393" << 0 << "400638133393" << 0;
    // Result 2: 13 digits do not build for this symbology, so the bad value is still stored, the
    // item becomes invalid and one warning is shown.
    QTest::newRow("value too long") << 13 << "Article"
                                    << "4006381333931" << 2 << "4006381333931" << 1;
    // Text outside Latin-1 fails the same way for this symbology.
    QTest::newRow("value outside Latin-1")
        << 20 << "Article" << QString::fromUtf8("№ 5") << 2 << QString::fromUtf8("№ 5") << 1;
}

void TestBarcodeItem::merge()
{
    QFETCH(int, symbology);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, result);
    QFETCH(QString, content);
    QFETCH(int, boxes);

    BarcodeItem item(nullptr);
    BarcodeProperties properties = BarcodeProperties::linearDefault();
    properties.symbology = symbology;
    properties.content = QStringLiteral("123456789012");
    QVERIFY(item.setProperties(properties));
    item.setFieldName(QStringLiteral("Article"));
    const QPainterPath before = item.currentPath();

    DialogScript script;
    QCOMPARE(item.mergeValue(field, value), result);
    QCOMPARE(item.content(), content);
    QCOMPARE(script.requests().size(), boxes);
    // Only result 2 leaves the item invalid.
    QCOMPARE(item.isValid(), result != 2);
    if (result == 1)
        QCOMPARE(item.currentPath(), before);
    // Merging a good value again recovers from a failure.
    if (result == 2)
        QCOMPARE(item.mergeValue(QStringLiteral("Article"), QStringLiteral("123")),
                 symbology == 20 ? 0 : 2);
}

void TestBarcodeItem::printedItemDecodes_data()
{
    QTest::addColumn<int>("symbology");
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("printText");
    QTest::addColumn<bool>("escapes");
    QTest::addColumn<BarcodeDecoder::Tool>("tool");
    QTest::addColumn<QString>("expected");

    const auto zbar = BarcodeDecoder::Tool::Zbar;
    QTest::newRow("Code 128 with its text below")
        << 20 << "Tessaly 2026" << true << true << zbar << "Tessaly 2026";
    QTest::newRow("escapes on: a tab") << 20 << "A\\tB" << true << true << zbar << "A\tB";
    // With escape translation off, the backslash sequence is encoded literally.
    QTest::newRow("escapes off: as typed")
        << 20 << "C:\\temp" << true << false << zbar << "C:\\temp";
    QTest::newRow("EAN-13 with its text")
        << 13 << "400638133393" << true << true << zbar << "4006381333931";
    QTest::newRow("QR Code") << 58 << "Tessaly" << false << true << zbar << "Tessaly";
    QTest::newRow("Data Matrix") << 71 << "DataMatrix" << false << true
                                 << BarcodeDecoder::Tool::Dmtx << "DataMatrix";
}

void TestBarcodeItem::printedItemDecodes()
{
    QFETCH(int, symbology);
    QFETCH(QString, content);
    QFETCH(bool, printText);
    QFETCH(bool, escapes);
    QFETCH(BarcodeDecoder::Tool, tool);
    QFETCH(QString, expected);

    BarcodeSettings settings;
    settings.translateEscapes = escapes;
    BarcodeItem::setSettings(settings);
    Scene scene;
    scene.setPosterSize(QSizeF(200, 200));
    auto *item = new BarcodeItem(scene.currentLayer());
    BarcodeProperties properties = BarcodeProperties::linearDefault();
    properties.symbology = symbology;
    properties.content = content;
    properties.printText = printText;
    properties.font = QFont(QStringLiteral("Liberation Sans"));
    QVERIFY(item->setProperties(properties));
    QVERIFY(scene.addCanvasItemToCurrentLayer(item));
    const bool twoDimensional = item->type() == TwoDBarcodeItemType;
    // Two-dimensional symbols are drawn 30 units wide and linear ones 60. Linear items get half
    // the vertical factor, so the bars are wider than they are tall.
    const double width = twoDimensional ? 30.0 : 60.0;
    const double factor = width / BarcodeLayout::frameSize;
    item->setScale(QPointF(factor, twoDimensional ? factor : factor / 2.0));
    item->setPosition(QPointF(20.0, 20.0));
    // The skip comes after setup, so setProperties and adding the item to the scene are still
    // checked when the decoder is missing.
    if (!BarcodeDecoder::isAvailable(tool))
        QSKIP(qPrintable(BarcodeDecoder::programName(tool) + QStringLiteral(" is not installed")));

    // The item drawn as the scene draws it for a 300 dpi printer, white around it.
    scene.setOutputMode(true);
    // The 10-unit margin keeps white space around the symbol, which decoders need to find it.
    const QRectF area = item->graphicsItem()->sceneBoundingRect().adjusted(-10, -10, 10, 10);
    // Scene units are converted to pixels at 300/25.4 per unit, so an 80-unit-wide area gives an
    // image about 945 pixels wide.
    QImage image((area.size() * (300.0 / 25.4)).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The painter must be destroyed before decoding, which the inner scope ensures.
        scene.render(&painter, QRectF(QPointF(), image.size()), area);
    }
    // Output mode is switched back so the scene is left in its usual drawing mode.
    scene.setOutputMode(false);
    QCOMPARE(BarcodeDecoder::decode(image, tool), QStringList{expected});
}

void TestBarcodeItem::editIsOneUndoStep()
{
    Scene scene;
    scene.setPosterSize(QSizeF(300, 200));
    auto *item = new BarcodeItem(scene.currentLayer());
    QVERIFY(item->setProperties(BarcodeProperties::linearDefault()));
    QVERIFY(scene.addCanvasItemToCurrentLayer(item));
    item->setScale(QPointF(8.0, 4.0));
    item->setPosition(QPointF(30.0, 40.0));
    const BarcodeProperties before = item->properties();
    const QPainterPath pathBefore = item->currentPath();

    // The editor hook replaces the interactive dialog. It is cleared right after use so later
    // calls do not keep using this lambda.
    BarcodeItem::setEditor([](const BarcodeProperties &) { return qrCode("Edited"); });
    item->editProperties();
    BarcodeItem::setEditor({});
    QCOMPARE(item->properties(), qrCode("Edited"));
    QCOMPARE(item->type(), int(TwoDBarcodeItemType));
    // Now square, the item scales equally, from where it stood.
    QCOMPARE(item->scale(), QPointF(8.0, 8.0));
    QCOMPARE(item->position(), QPointF(30.0, 40.0));
    // The change of properties, type, scale and path must all be recorded as one undo step.
    QCOMPARE(scene.history()->undoCount(), 1);

    QVERIFY(scene.history()->undo());
    QCOMPARE(item->properties(), before);
    QCOMPARE(item->type(), int(LinearBarcodeItemType));
    QCOMPARE(item->scale(), QPointF(8.0, 4.0));
    QCOMPARE(item->position(), QPointF(30.0, 40.0));
    // Undo must restore the built path itself, not only the properties it came from.
    QCOMPARE(item->currentPath(), pathBefore);
    QVERIFY(scene.history()->redo());
    QCOMPARE(item->properties(), qrCode("Edited"));

    // Cancelling or changing nothing records nothing.
    BarcodeItem::setEditor([](const BarcodeProperties &) { return std::nullopt; });
    item->editProperties();
    BarcodeItem::setEditor([](const BarcodeProperties &current) { return current; });
    item->editProperties();
    BarcodeItem::setEditor({});
    // Neither a cancelled edit (nullopt) nor an edit that returns the current properties unchanged
    // adds to the history.
    QCOMPARE(scene.history()->undoCount(), 1);
}

QTEST_MAIN(TestBarcodeItem)
#include "tst_barcodeitem.moc"
