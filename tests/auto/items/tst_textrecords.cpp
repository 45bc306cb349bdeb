/*
 * Checks the byte record a text item writes and reads back. It covers the exact bytes for an Arial
 * item, an unchanged layout after a write and a read, and the refusal of damaged, truncated or
 * wrongly versioned records. It also checks that out-of-range stored sizes are clamped. Records
 * come from ItemRecordBytes. Most damaged records are a valid record with bytes overwritten at
 * offsets counted back from its end, because the tail that tailSize describes has a fixed length
 * while the bytes before it vary with the text.
 */
#include "tests/support/itemrecordbytes.h"

#include "items/itemfactory.h"
#include "items/textitem.h"

#include <QDataStream>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <limits>
#include <memory>

namespace {

QFont arial(double points)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    return font;
}

// A text item in Arial 72 pt, left aligned, as the record tests start from.
std::unique_ptr<TextItem> arialText()
{
    auto item = std::make_unique<TextItem>(nullptr);
    item->setFont(arial(72));
    item->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    item->setText(QStringLiteral("Ab"));
    return item;
}

// Bytes at the end of a text record: the font (42 bytes for "Arial"), alignment, four flags, the
// target size and an empty curve.
constexpr qsizetype tailSize = 42 + 4 + 4 + 16 + 4;

// Returns sizeof(T) bytes in big-endian order, the order the record uses for numbers; for example,
// bigEndian(quint32(4)) gives 00 00 00 04, and a double gives eight bytes.
template<typename T>
QByteArray bigEndian(T value)
{
    QByteArray bytes(sizeof(T), '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// Overwrites bytes in place, starting fromEnd bytes before the end, so the record keeps its
// length; with fromEnd 56 and an eight-byte double, the bytes from size-56 up to size-48 are
// replaced.
QByteArray patched(QByteArray record, qsizetype fromEnd, const QByteArray &bytes)
{
    record.replace(record.size() - fromEnd, bytes.size(), bytes);
    return record;
}

// The record with its empty curve replaced by `curve`.
QByteArray withCurve(QByteArray record, const QByteArray &curve)
{
    // Drops the four-byte count of the empty curve, so the appended bytes become the whole curve,
    // count included.
    record.chop(4);
    return record + curve;
}

// The record of "Ab" with its content replaced by `content`, its byte count included.
QByteArray withContent(const QByteArray &record, const QString &content)
{
    // Found by its exact bytes, so the record must come from arialText, whose text is "Ab".
    const QByteArray stored = QByteArray::fromHex("0000000400410062");
    const qsizetype at = record.indexOf(stored);
    // The leading count is in bytes, two per UTF-16 unit, so two characters give 4; each unit then
    // follows in big-endian order.
    QByteArray replacement = bigEndian(quint32(content.size() * 2));
    for (const QChar character : content)
        replacement += bigEndian(character.unicode());
    return QByteArray(record).replace(at, stored.size(), replacement);
}

} // namespace

class TestTextRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void arialRecordBytes();
    void reopeningKeepsLayout_data();
    void reopeningKeepsLayout();
    void damagedRecordsAreRefused_data();
    void damagedRecordsAreRefused();
    void longestTextIsRead();
    void truncatedRecordsAreRefused();
    void storedPixelSizeIsIgnored();
    void storedSizesAreLimited();
    void unknownVersionIsRefused();
};

void TestTextRecords::arialRecordBytes()
{
    const std::unique_ptr<TextItem> item = arialText();
    item->setBullets(true);
    const QByteArray record = ItemRecordBytes::written(*item);

    // The text part: the content without bullets, no extra text and no field name, then the
    // font as the stream stores it, with the size in poster units.
    QVERIFY(record.contains(QByteArray::fromHex("0000000400410062ffffffffffffffff")));
    // The tail starts with the 42-byte font, then four alignment bytes and four flag bytes (which
    // tail.mid(42, 8) checks), and it ends with the curve count of zero.
    const QByteArray tail = record.right(tailSize);
    const QByteArray expectedFont = QByteArray::fromHex("0000000a0041007200690061006c"
                                                        "4039666666666666" // 25.4 units
                                                        "ffffffff"         // no pixel size
                                                        "0501003210"       // hints, weight, kerning
                                                        "0064");           // unstretched
    // Only the first 33 of the font's 42 bytes are compared: the family with its length, the size,
    // the pixel size, the five hint and weight bytes, and the stretch.
    QCOMPARE(tail.left(expectedFont.size()).toHex(), expectedFont.toHex());
    const QByteArray expectedEnd = QByteArray::fromHex("00000021" // top left
                                                       "00"       // horizontal
                                                       "01"       // bullets
                                                       "0000");
    QCOMPARE(tail.mid(42, 8).toHex(), expectedEnd.toHex());
    QCOMPARE(tail.right(4).toHex(), QByteArray("00000000"));
}

void TestTextRecords::reopeningKeepsLayout_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("bullets");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("curved");
    QTest::addColumn<int>("effects");

    const int top = Qt::AlignTop;
    QTest::newRow("centred bullets") << (top | Qt::AlignHCenter) << true << false << false << 0;
    QTest::newRow("right aligned") << (top | Qt::AlignRight) << false << false << false << 0;
    QTest::newRow("vertical, shadowed") << top << false << true << false << int(PathItem::Shadow);
    QTest::newRow("on a curve, centred") << (top | Qt::AlignHCenter) << false << false << true << 0;
}

void TestTextRecords::reopeningKeepsLayout()
{
    QFETCH(int, alignment);
    QFETCH(bool, bullets);
    QFETCH(bool, vertical);
    QFETCH(bool, curved);
    QFETCH(int, effects);

    TextItem item(nullptr);
    item.setFont(arial(48));
    item.setBullets(bullets);
    item.setVertical(vertical);
    item.setAlignment(alignment);
    item.setText(QStringLiteral("Wide first line\nshort\n\nlast"));
    if (curved) {
        QPainterPath curve(QPointF(0, 100));
        curve.cubicTo(QPointF(100, 0), QPointF(300, 200), QPointF(600, 100));
        item.setBaselineCurve(curve);
    }
    item.setEffects(quint16(effects));
    // Scale and rotation are not compared directly; the rewritten record at the end covers them.
    item.setScale(QPointF(1.5, 0.75));
    item.setRotation(20);
    item.setPosition(QPointF(40.5, 60.25));

    const QByteArray first = ItemRecordBytes::written(item);
    const std::unique_ptr<CanvasItem> read = ItemRecordBytes::read(first, TextItemType);
    QVERIFY(read);
    const auto *text = dynamic_cast<TextItem *>(read.get());
    QVERIFY(text);
    QCOMPARE(text->text(), item.text());
    QCOMPARE(text->content(), item.content());
    QCOMPARE(text->font(), item.font());
    QCOMPARE(text->currentPath(), item.currentPath());
    QCOMPARE(read->position(), item.position());
    // Writing the read item again must give identical bytes, which catches any field the reader
    // drops or changes even when no getter above compares it.
    QCOMPARE(ItemRecordBytes::written(*read), first);
}

void TestTextRecords::damagedRecordsAreRefused_data()
{
    QTest::addColumn<QByteArray>("record");

    const QByteArray valid = ItemRecordBytes::written(*arialText());
    // The point size is a double that follows the 14 bytes of family and length, so it starts
    // tailSize - 14 = 56 bytes before the end.
    const qsizetype pointSize = tailSize - 14;
    QTest::newRow("font size zero") << patched(valid, pointSize, bigEndian(0.0));
    QTest::newRow("font size negative") << patched(valid, pointSize, bigEndian(-25.4));
    QTest::newRow("font size not a number")
        << patched(valid, pointSize, bigEndian(std::numeric_limits<double>::quiet_NaN()));
    QTest::newRow("font size infinite")
        << patched(valid, pointSize, bigEndian(std::numeric_limits<double>::infinity()));
    QTest::newRow("font size huge") << patched(valid, pointSize, bigEndian(1e300));
    // Puts a huge family length at the very start of the font, tailSize bytes from the end.
    QTest::newRow("family longer than the record")
        << patched(valid, tailSize, bigEndian(quint32(0x7ffffffe)));
    // The 16-byte target size sits just before the four-byte curve count, so its width starts 20
    // bytes from the end.
    QTest::newRow("target width not a number")
        << patched(valid, 20, bigEndian(std::numeric_limits<double>::quiet_NaN()));
    QTest::newRow("curve count beyond the bytes")
        << withCurve(valid, bigEndian(qint32(200000)) + bigEndian(qint32(0)));
    // withContent also rewrites the byte count, so the record stays whole and only the length
    // passes the limit.
    QTest::newRow("text longer than an item holds")
        << withContent(valid, QString(TextItem::maximumTextLength + 1, QLatin1Char('W')));
    QTest::newRow("curve starting with a line")
        << withCurve(valid, bigEndian(qint32(1)) + bigEndian(qint32(1)) + bigEndian(1.0)
                                + bigEndian(2.0) + bigEndian(qint32(0)) + bigEndian(qint32(0)));
}

void TestTextRecords::damagedRecordsAreRefused()
{
    QFETCH(QByteArray, record);
    QVERIFY(!ItemRecordBytes::read(record, TextItemType));
}

void TestTextRecords::longestTextIsRead()
{
    // Exactly maximumTextLength characters, one fewer than the refused row, so the limit itself is
    // accepted.
    const QString longest(TextItem::maximumTextLength, QLatin1Char('W'));
    const std::unique_ptr<CanvasItem> read = ItemRecordBytes::read(
        withContent(ItemRecordBytes::written(*arialText()), longest), TextItemType);
    QVERIFY(read);
    QCOMPARE(static_cast<TextItem *>(read.get())->content(), longest);
}

void TestTextRecords::truncatedRecordsAreRefused()
{
    const QByteArray whole = ItemRecordBytes::written(*arialText());
    // The whole record must read, so each refusal below comes only from the missing bytes.
    QVERIFY(ItemRecordBytes::read(whole, TextItemType));
    // Every prefix is tried, from empty up to one byte short; the failing length is printed with
    // the message.
    for (qsizetype length = 0; length < whole.size(); ++length)
        QVERIFY2(!ItemRecordBytes::read(whole.left(length), TextItemType),
                 qPrintable(QString::number(length)));
}

void TestTextRecords::storedPixelSizeIsIgnored()
{
    const QByteArray valid = ItemRecordBytes::written(*arialText());
    const std::unique_ptr<CanvasItem> read = ItemRecordBytes::read(
        patched(valid, tailSize - 22, bigEndian(qint32(50000))), TextItemType);
    QVERIFY(read);
    QCOMPARE(read->font().pointSizeF(), 72.0);
    QCOMPARE(read->font().pixelSize(), -1);
    // Rewriting gives back the original bytes, so the stored pixel size was not kept.
    QCOMPARE(ItemRecordBytes::written(*read).toHex(), valid.toHex());
}

void TestTextRecords::storedSizesAreLimited()
{
    // Sizes the user could never choose, but no damage: they are brought into range.
    const QByteArray valid = ItemRecordBytes::written(*arialText());
    const qsizetype pointSize = tailSize - 14;
    const std::unique_ptr<CanvasItem> tiny
        = ItemRecordBytes::read(patched(valid, pointSize, bigEndian(0.01)), TextItemType);
    const std::unique_ptr<CanvasItem> large
        = ItemRecordBytes::read(patched(valid, pointSize, bigEndian(5000.0)), TextItemType);
    QVERIFY(tiny && large);
    QCOMPARE(tiny->font().pointSizeF(), TextItem::smallestPointSize);
    QCOMPARE(large->font().pointSizeF(), TextItem::largestPointSize);
}

void TestTextRecords::unknownVersionIsRefused()
{
    const std::unique_ptr<TextItem> item = arialText();
    const QByteArray record = ItemRecordBytes::written(*item);
    TextItem other(nullptr);
    QDataStream stream(record);
    // The version 999999 must be refused before anything is read, so the stream position stays at
    // 0.
    QVERIFY(!other.readBody(stream, 999999));
    QCOMPARE(stream.device()->pos(), 0);
}

QTEST_MAIN(TestTextRecords)
#include "tst_textrecords.moc"
