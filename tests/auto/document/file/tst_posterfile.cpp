/*
 * Tests reading and writing of poster files with PosterReader and PosterWriter, through an
 * in-memory QBuffer, a full-disk device or a read-only file. PosterBytes builds a valid file field
 * by field with QDataStream version 12, so a test can corrupt a single field or record, and load
 * runs a reader on such bytes and reports its error. Written files are checked field by field,
 * reread into a fresh Scene, written again and compared, cut at every length, and checked for
 * their preview size. The damaged-file tests also require the target scene to keep one layer and
 * no items.
 */
#include "tests/support/posterfilebytes.h"
#include "tests/support/testitem.h"

#include "document/file/posterreader.h"
#include "document/file/posterwriter.h"
#include "document/layer.h"
#include "document/scene.h"
#include "document/undo/history.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <limits>

namespace {

// Code that starts a layer record; item records start with their item type instead.
constexpr qint32 layerCode = LayerRecordType;

// A poster written field by field, valid as it stands; each test changes what it is about.
struct PosterBytes
{
    // The defaults are values the reader accepts, stream version 12 and format 1000001, as
    // versions_data shows.
    qint32 streamVersion = 12;
    qint32 formatVersion = 1000001;
    QByteArray preview = QByteArray(4, '\0'); // the null image marker
    // Raw option bytes, filled by the constructor in the order colour flag, units, barcode escape
    // and Codabar start/stop text, so a test can replace them with malformed bytes.
    QByteArray options;
    double width = 600.0;
    double height = 300.0;
    double paperWidth = 914.4;
    qint32 orientation = 1;
    // Left, top, right, bottom: the order in which oneLayerPosterFieldByField reads them back.
    double margins[4] = {5.0, 6.0, 7.0, 8.0};
    // Must name a layer in records; the default matches the single layer record with id 1.
    qint32 currentLayerId = 1;
    QByteArray records = layerRecord(1, QStringLiteral("Layer1"));

    PosterBytes()
    {
        QDataStream stream(&options, QIODevice::WriteOnly);
        stream << true << qint32(UnitsMillimeters) << false << QStringLiteral("A&B");
    }

    // One layer record: code, id, z (the id plus 0.5, so id 1 gives 1.5), name and visibility. The
    // z double starts at byte 8, after two qint32, which the z row of damagedFilesAreRefused_data
    // relies on.
    static QByteArray layerRecord(qint32 id, const QString &name, bool visible = true)
    {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(12);
        stream << layerCode << id << double(id) + 0.5 << name << visible;
        return bytes;
    }

    // Writes the fields in file order with big-endian QDataStream version 12. Preview, options and
    // records are written raw, so their bytes appear exactly as set, even when they are invalid.
    QByteArray bytes() const
    {
        QByteArray result;
        QDataStream stream(&result, QIODevice::WriteOnly);
        stream.setVersion(12);
        stream << streamVersion << formatVersion;
        stream.writeRawData(preview.constData(), int(preview.size()));
        stream.writeRawData(options.constData(), int(options.size()));
        stream << width << height << paperWidth << orientation;
        for (double margin : margins)
            stream << margin;
        stream << currentLayerId;
        stream.writeRawData(records.constData(), int(records.size()));
        return result;
    }
};

// Four big-endian bytes, for hand-built records and deliberately wrong length fields.
QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// Runs a reader that uses TestItem::create as its item creator on a read-only buffer; the error
// outputs are optional and are filled even on success.
bool load(Scene &scene, const QByteArray &bytes, PosterReader::Error *error = nullptr,
          QString *errorString = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    PosterReader reader(&scene, TestItem::create);
    const bool read = reader.read(&buffer);
    if (error)
        *error = reader.error();
    if (errorString)
        *errorString = reader.errorString();
    return read;
}

// Reads the stream and format versions into the same variable to skip them, then decodes the
// QImage preview that follows.
QImage previewOf(const QByteArray &bytes)
{
    QDataStream stream(bytes);
    stream.setVersion(12);
    qint32 version = 0;
    QImage image;
    stream >> version >> version >> image;
    return image;
}

// The item is parented to the layer and registered with the scene under that layer's id. Value and
// help text carry the number, so a reread item can be matched: value 7 gives "help 7".
TestItem *addItem(Scene &scene, Layer *layer, qint32 value, const QPointF &position)
{
    auto *item = new TestItem(layer);
    item->setValue(value);
    item->setPosition(position);
    item->setHelpText(QStringLiteral("help %1").arg(value));
    scene.addCanvasItem(item, layer->id());
    return item;
}

QList<TestItem *> testItemsOf(const Scene &scene, const Layer *layer)
{
    // The static_cast below requires every item on the layer to be a TestItem.
    QList<TestItem *> items;
    for (CanvasItem *item : scene.itemsOfLayer(layer->id()))
        items.append(static_cast<TestItem *>(item));
    return items;
}

// Fails after accepting a given number of bytes, like a disk that fills up.
class FailingDevice : public QIODevice
{
public:
    explicit FailingDevice(qint64 capacity)
        : m_capacity(capacity)
    {
        // Opens itself write-only straight away, so a writer can use it directly.
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 length) override
    {
        // All or nothing: a write that would pass the capacity is refused whole. With capacity 10
        // and 8 bytes written, a 4-byte write fails and none of it counts.
        if (m_written + length > m_capacity) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        m_written += length;
        return length;
    }

private:
    qint64 m_capacity;
    qint64 m_written = 0;
};

} // namespace

class tst_PosterFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneLayerPosterFieldByField();
    void optionsAreOnlyReturned();
    void versions_data();
    void versions();
    void saveReadSaveIsStable();
    void hiddenLayerKeepsItsItems();
    void previewSize_data();
    void previewSize();
    void failingDeviceFailsTheWrite_data();
    void failingDeviceFailsTheWrite();
    void readOnlyFileFailsTheWrite();
    void everyPrefixIsRefusedOrARecordBoundary();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();
    void itemsNeedAKnownKind();
    void storedPostersOpen_data();
    void storedPostersOpen();
};

// Writes a one-layer poster with chosen options and reads it back by hand to pin the layout:
// versions, preview, options, geometry, margins, current layer id, then the layer record and
// nothing after it. It then rereads the same bytes with PosterReader.
void tst_PosterFile::oneLayerPosterFieldByField()
{
    Scene scene;
    scene.setPosterSize(QSizeF(600.0, 300.0));
    scene.setOrientation(1);
    scene.setPaperWidth(914.4);
    scene.setMargins(QMarginsF(5.0, 6.0, 7.0, 8.0));
    Layer *layer = scene.currentLayer();
    layer->setName(QStringLiteral("Background"));
    PosterOptions options;
    options.colorFlag = true;
    options.barcodeEscape = false;
    options.codabarStartStop = QStringLiteral("C&D");

    const QByteArray bytes = PosterFileBytes::written(scene, options);
    QDataStream stream(bytes);
    stream.setVersion(12);
    qint32 streamVersion = 0, formatVersion = 0;
    QImage preview;
    stream >> streamVersion >> formatVersion >> preview;
    QCOMPARE(streamVersion, 12);
    QCOMPARE(formatVersion, 1000001);
    // A 600 x 300 poster gives a 512 x 256 preview, with the longer side at 512.
    QCOMPARE(preview.size(), QSize(512, 256));

    bool colorFlag = false, barcodeEscape = true;
    qint32 units = -1;
    QString codabar;
    stream >> colorFlag >> units >> barcodeEscape >> codabar;
    QCOMPARE(colorFlag, true);
    // options.units is never set above, yet the file must hold inches.
    QCOMPARE(units, qint32(UnitsInches));
    QCOMPARE(barcodeEscape, false);
    QCOMPARE(codabar, QStringLiteral("C&D"));

    double width = 0, height = 0, paperWidth = 0, left = 0, top = 0, right = 0, bottom = 0;
    qint32 orientation = -1, currentLayerId = -1;
    stream >> width >> height >> paperWidth >> orientation >> left >> top >> right >> bottom
        >> currentLayerId;
    QCOMPARE(QSizeF(width, height), QSizeF(600.0, 300.0));
    QCOMPARE(paperWidth, 914.4);
    QCOMPARE(orientation, 1);
    QCOMPARE(QMarginsF(left, top, right, bottom), QMarginsF(5.0, 6.0, 7.0, 8.0));
    QCOMPARE(currentLayerId, layer->id());

    qint32 code = 0, id = 0;
    double z = 0;
    QString name;
    bool visible = false;
    stream >> code >> id >> z >> name >> visible;
    QCOMPARE(code, 65548);
    QCOMPARE(id, layer->id());
    QCOMPARE(z, layer->z());
    QCOMPARE(name, QStringLiteral("Background"));
    QCOMPARE(visible, true);
    QCOMPARE(stream.status(), QDataStream::Ok);
    QVERIFY(stream.atEnd());

    Scene reread;
    QVERIFY(load(reread, bytes));
    QCOMPARE(reread.layerCount(), 1);
    const Layer *readLayer = reread.layerAt(0);
    QCOMPARE(readLayer->id(), layer->id());
    QCOMPARE(readLayer->name(), QStringLiteral("Background"));
    QCOMPARE(readLayer->z(), layer->z());
    QVERIFY(readLayer->isVisible());
    QCOMPARE(reread.currentLayer(), readLayer);
    // Reading sets the next layer id to one past the id it read and records no undo steps.
    QCOMPARE(reread.nextLayerId(), layer->id() + 1);
    QCOMPARE(reread.posterSize(), QSizeF(600.0, 300.0));
    QCOMPARE(reread.paperWidth(), 914.4);
    QCOMPARE(reread.orientation(), 1);
    QCOMPARE(reread.margins(), QMarginsF(5.0, 6.0, 7.0, 8.0));
    QCOMPARE(reread.history()->undoCount(), 0);
}

// The options stored in the file come back unchanged through reader.options().
void tst_PosterFile::optionsAreOnlyReturned()
{
    PosterBytes poster; // saved in millimetres, with the colour flag on and no barcode escape

    Scene scene;
    QBuffer buffer;
    buffer.setData(poster.bytes());
    buffer.open(QIODevice::ReadOnly);
    PosterReader reader(&scene, TestItem::create);
    QVERIFY(reader.read(&buffer));

    QCOMPARE(reader.options().units, int(UnitsMillimeters));
    QCOMPARE(reader.options().colorFlag, true);
    QCOMPARE(reader.options().barcodeEscape, false);
    QCOMPARE(reader.options().codabarStartStop, QStringLiteral("A&B"));
}

void tst_PosterFile::versions_data()
{
    QTest::addColumn<qint32>("streamVersion");
    QTest::addColumn<qint32>("formatVersion");
    QTest::addColumn<PosterReader::Error>("error");
    QTest::addColumn<QString>("message");

    // The newest stream version this Qt build knows; one above it must be refused, as must
    // anything below 12.
    const qint32 newestStream = QDataStream::Qt_DefaultCompiledVersion;
    const auto none = PosterReader::Error::None;
    const auto invalidFormat = PosterReader::Error::InvalidFormatVersion;
    const auto unsupportedStream = PosterReader::Error::UnsupportedStreamVersion;
    // Formats 1000000 and 1000001 both load; any other format fails with a message naming the read
    // and the expected version.
    QTest::newRow("format 1000000") << 12 << 1000000 << none << QString();
    QTest::newRow("format 1000001") << 12 << 1000001 << none << QString();
    QTest::newRow("format 999999")
        << 12 << 999999 << invalidFormat
        << QStringLiteral("Invalid poster file version (999999 != 1000001)");
    QTest::newRow("format 1000002")
        << 12 << 1000002 << invalidFormat
        << QStringLiteral("Invalid poster file version (1000002 != 1000001)");
    QTest::newRow("stream of this Qt") << newestStream << 1000001 << none << QString();
    QTest::newRow("stream 11") << 11 << 1000001 << unsupportedStream << QString();
    QTest::newRow("stream 0") << 0 << 1000001 << unsupportedStream << QString();
    QTest::newRow("stream -1") << -1 << 1000001 << unsupportedStream << QString();
    QTest::newRow("stream newer than this Qt")
        << newestStream + 1 << 1000001 << unsupportedStream << QString();
}

void tst_PosterFile::versions()
{
    QFETCH(qint32, streamVersion);
    QFETCH(qint32, formatVersion);
    QFETCH(PosterReader::Error, error);
    QFETCH(QString, message);

    PosterBytes poster;
    poster.streamVersion = streamVersion;
    poster.formatVersion = formatVersion;
    Scene scene;
    PosterReader::Error readError;
    QString errorString;
    QCOMPARE(load(scene, poster.bytes(), &readError, &errorString),
             error == PosterReader::Error::None);
    QCOMPARE(readError, error);
    // Only format errors have a fixed message; a stream-version message must at least contain the
    // refused version number.
    if (!message.isEmpty())
        QCOMPARE(errorString, message);
    if (error == PosterReader::Error::UnsupportedStreamVersion)
        QVERIFY2(errorString.contains(QString::number(streamVersion)), qPrintable(errorString));
}

// Round trip of write, read and write again. The second file must match the first from the options
// offset on, across several layers, the current layer, a locked item, a rotated item and a hidden
// layer.
void tst_PosterFile::saveReadSaveIsStable()
{
    Scene scene;
    scene.setPosterSize(QSizeF(457.2, 609.6));
    scene.setPaperWidth(593.725);
    scene.setMargins(QMarginsF(10.0, 10.0, 10.0, 10.0));
    Layer *bottom = scene.currentLayer();
    addItem(scene, bottom, 1, QPointF(20.0, 30.0));
    addItem(scene, bottom, 2, QPointF(40.5, 50.25))->setLocked(true);
    Layer *top = scene.createLayer(QStringLiteral("Text"));
    addItem(scene, top, 3, QPointF(100.0, 200.0))->CanvasItem::setRotation(30.0);
    Layer *hidden = scene.createLayer(QStringLiteral("Hidden"));
    addItem(scene, hidden, 4, QPointF(60.0, 70.0));
    scene.setLayerVisible(hidden, false);
    scene.setCurrentLayer(top);

    const QByteArray first = PosterFileBytes::written(scene);
    Scene reread;
    QVERIFY(load(reread, first));
    QCOMPARE(reread.layerNames(), scene.layerNames());
    QCOMPARE(reread.currentLayer()->id(), top->id());
    QCOMPARE(reread.canvasItems().size(), 4);
    const QByteArray second = PosterFileBytes::written(reread);
    QCOMPARE(second.mid(PosterFileBytes::optionsOffset(second)),
             first.mid(PosterFileBytes::optionsOffset(first)));
}

// Hiding a layer must not drop or reorder its items: they come back hidden, in order, with their
// values, positions and help texts.
void tst_PosterFile::hiddenLayerKeepsItsItems()
{
    Scene scene;
    scene.setPosterSize(QSizeF(500.0, 500.0));
    Layer *hidden = scene.currentLayer();
    addItem(scene, hidden, 7, QPointF(12.5, 25.0));
    addItem(scene, hidden, 8, QPointF(30.0, 40.0));
    scene.setLayerVisible(hidden, false);
    scene.createLayer(QStringLiteral("Top"));

    Scene reread;
    QVERIFY(load(reread, PosterFileBytes::written(scene)));
    const Layer *readHidden = reread.layerById(hidden->id());
    QVERIFY(readHidden);
    QVERIFY(!readHidden->isVisible());
    const QList<TestItem *> items = testItemsOf(reread, readHidden);
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0)->value(), 7);
    QCOMPARE(items.at(0)->position(), QPointF(12.5, 25.0));
    QCOMPARE(items.at(0)->helpText(), QStringLiteral("help 7"));
    QCOMPARE(items.at(1)->value(), 8);
    for (const TestItem *item : items)
        QVERIFY(!item->isVisible());
}

void tst_PosterFile::previewSize_data()
{
    QTest::addColumn<QSizeF>("posterSize");
    QTest::addColumn<QSize>("previewSize");

    // The longer side becomes 512 and the shorter one scales with it. So 1024 x 3 gives 512 x 1.5,
    // rounded up to 2, and 7620 x 1 gives about 0.07, which is kept at one row.
    QTest::newRow("square") << QSizeF(500.0, 500.0) << QSize(512, 512);
    QTest::newRow("600 x 300") << QSizeF(600.0, 300.0) << QSize(512, 256);
    QTest::newRow("300 x 600") << QSizeF(300.0, 600.0) << QSize(256, 512);
    QTest::newRow("half rounds up") << QSizeF(1024.0, 3.0) << QSize(512, 2);
    QTest::newRow("long banner keeps a row") << QSizeF(7620.0, 1.0) << QSize(512, 1);
}

void tst_PosterFile::previewSize()
{
    QFETCH(QSizeF, posterSize);
    QFETCH(QSize, previewSize);

    Scene scene;
    scene.setPosterSize(posterSize);
    QCOMPARE(previewOf(PosterFileBytes::written(scene)).size(), previewSize);
}

void tst_PosterFile::failingDeviceFailsTheWrite_data()
{
    QTest::addColumn<qint64>("capacity");

    // Each capacity cuts the write at a different point; -1 is turned by the test into one byte
    // less than the full file.
    QTest::newRow("nothing fits") << qint64(0);
    QTest::newRow("inside the header") << qint64(6);
    QTest::newRow("inside the preview") << qint64(200);
    QTest::newRow("one byte short") << qint64(-1);
}

void tst_PosterFile::failingDeviceFailsTheWrite()
{
    QFETCH(qint64, capacity);

    Scene scene;
    scene.setPosterSize(QSizeF(600.0, 300.0));
    addItem(scene, scene.currentLayer(), 1, QPointF(10.0, 10.0));
    // For a full file of N bytes this gives capacity N - 1, so the failure comes at the very end
    // of the write.
    if (capacity < 0)
        capacity += PosterFileBytes::written(scene).size();
    FailingDevice device(capacity);
    PosterWriter writer(&scene);
    QVERIFY(!writer.write(&device));
    QVERIFY(!writer.errorString().isEmpty());
}

void tst_PosterFile::readOnlyFileFailsTheWrite()
{
    // The file is created empty and then reopened read-only, so every write to it fails. The
    // writer must report an error and leave the file at zero bytes.
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("poster.tzf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));

    Scene scene;
    scene.setPosterSize(QSizeF(600.0, 300.0));
    PosterWriter writer(&scene);
    QVERIFY(!writer.write(&file));
    QVERIFY(!writer.errorString().isEmpty());
    QCOMPARE(file.size(), 0);
}

// The records follow one another without a count, so a file cut right after a record is a
// shorter poster; every other cut must be refused and leave the scene as it was.
void tst_PosterFile::everyPrefixIsRefusedOrARecordBoundary()
{
    Scene scene;
    scene.setPosterSize(QSizeF(600.0, 300.0));
    TestItem *first = addItem(scene, scene.currentLayer(), 1, QPointF(10.0, 10.0));
    TestItem *second = addItem(scene, scene.currentLayer(), 2, QPointF(20.0, 20.0));
    const QByteArray bytes = PosterFileBytes::written(scene);

    // Size of one item record as the writer lays it out: the item type as qint32, followed by the
    // item's own data.
    auto recordSize = [](const TestItem *item) {
        QByteArray record;
        QDataStream stream(&record, QIODevice::WriteOnly);
        stream.setVersion(12);
        stream << qint32(item->type());
        item->write(stream);
        return record.size();
    };
    // The second item's record ends the file and the first item's record precedes it. Subtracting
    // their sizes from the end gives the only two cuts that are whole files: after the layer
    // record and after the first item.
    const qsizetype afterFirst = bytes.size() - recordSize(second);
    const qsizetype afterLayer = afterFirst - recordSize(first);
    const QList<qsizetype> boundaries{afterLayer, afterFirst};

    // One scene is shared by every refused prefix, so any partial load that changed it would show
    // in the checks after the loop.
    Scene untouched;
    // Lengths run from 0 to one byte short of the file; the full file is covered by the other
    // tests.
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        const QByteArray prefix = bytes.left(length);
        if (boundaries.contains(length)) {
            Scene shorter;
            QVERIFY2(load(shorter, prefix), qPrintable(QString::number(length)));
            continue;
        }
        PosterReader::Error error;
        QVERIFY2(!load(untouched, prefix, &error), qPrintable(QString::number(length)));
        QCOMPARE(error, PosterReader::Error::Damaged);
    }
    QCOMPARE(untouched.layerCount(), 1);
    QCOMPARE(untouched.layerAt(0)->name(), QStringLiteral("Default"));
    QVERIFY(untouched.canvasItems().isEmpty());
}

void tst_PosterFile::damagedFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Each row starts from a valid PosterBytes and changes one thing, so that change alone makes
    // the file damaged.
    auto row = [](const char *name, auto change) {
        PosterBytes poster;
        change(poster);
        QTest::newRow(name) << poster.bytes();
    };
    QTest::newRow("empty file") << QByteArray();
    row("no layer", [](PosterBytes &p) { p.records.clear(); });
    row("width not a number", [nan](PosterBytes &p) { p.width = nan; });
    row("height infinite", [infinity](PosterBytes &p) { p.height = infinity; });
    row("width zero", [](PosterBytes &p) { p.width = 0.0; });
    row("height negative", [](PosterBytes &p) { p.height = -300.0; });
    // Shows an upper bound on the width, not only a check that it is positive.
    row("width of 100 m", [](PosterBytes &p) { p.width = 100000.0; });
    row("paper width negative", [](PosterBytes &p) { p.paperWidth = -1.0; });
    row("paper width not a number", [nan](PosterBytes &p) { p.paperWidth = nan; });
    row("margin negative", [](PosterBytes &p) { p.margins[1] = -5.0; });
    row("margin infinite", [infinity](PosterBytes &p) { p.margins[3] = infinity; });
    row("duplicate layer id",
        [](PosterBytes &p) { p.records += PosterBytes::layerRecord(1, QStringLiteral("Again")); });
    // With the id at the qint32 maximum there is no next layer id, since the reader sets the next
    // id to one past the id it read.
    row("layer id leaves no next id", [](PosterBytes &p) {
        p.records = PosterBytes::layerRecord(std::numeric_limits<qint32>::max(), QString());
    });
    // Overwrites the 8 bytes at offset 8 of the layer record, which is its z value.
    row("layer z not a number",
        [](PosterBytes &p) { p.records.replace(8, 8, QByteArray::fromHex("7ff8000000000000")); });
    // Hand-built layer record: code, id 1 and a zero z, then a string length far beyond the 16
    // bytes that follow.
    row("layer name longer than the file", [](PosterBytes &p) {
        p.records = bigEndian(layerCode) + bigEndian(1) + QByteArray(8, '\0')
                    + bigEndian(0x7FFFFFFE) + QByteArray(16, 'x');
    });
    // A string length of 3 bytes cannot hold whole UTF-16 code units, which QDataStream strings
    // are made of.
    row("layer name of odd length", [](PosterBytes &p) {
        p.records = bigEndian(layerCode) + bigEndian(1) + QByteArray(8, '\0') + bigEndian(3)
                    + QByteArray(4, 'x');
    });
    // Options of colour flag true, units 2 and escape false, then a Codabar string length close to
    // the 32-bit maximum with no data after it.
    row("Codabar text longer than the file", [](PosterBytes &p) {
        p.options = QByteArray(1, 1) + bigEndian(2) + QByteArray(1, 0) + bigEndian(0xFFFFFFF0);
    });
    // An item code at the very start, before any layer record exists to hold the item.
    row("item before the first layer",
        [](PosterBytes &p) { p.records.prepend(bigEndian(TestItem::Type)); });
    row("item record cut short",
        [](PosterBytes &p) { p.records += bigEndian(TestItem::Type) + QByteArray(20, '\0'); });
    row("unknown item code", [](PosterBytes &p) { p.records += bigEndian(42); });
    // TextItemType is a known code, but TestItem::create does not build that kind, so the record
    // is refused even though 200 bytes of data follow.
    row("code of a kind the creator does not make",
        [](PosterBytes &p) { p.records += bigEndian(TextItemType) + QByteArray(200, '\0'); });
    row("stray bytes after the last record", [](PosterBytes &p) { p.records += "xy"; });
    // The leading 1 marks a non-null image in QImage's stream format, so PNG data must follow it.
    row("preview that is no PNG",
        [](PosterBytes &p) { p.preview = bigEndian(1) + QByteArray("GIF89a........"); });
    // A PNG signature, then an IHDR chunk claiming far more bytes than the file holds.
    row("preview chunk longer than the file", [](PosterBytes &p) {
        p.preview = bigEndian(1) + QByteArray("\x89PNG\r\n\x1a\n", 8) + bigEndian(0x7FFFFFFF)
                    + "IHDR" + QByteArray(64, '\0');
    });
    // A chunk length with the top bit set, beyond the positive int32 range that PNG chunk lengths
    // allow.
    row("preview chunk length beyond int32", [](PosterBytes &p) {
        p.preview = bigEndian(1) + QByteArray("\x89PNG\r\n\x1a\n", 8) + bigEndian(0xFFFFFFF8)
                    + "IHDR" + QByteArray(64, '\0');
    });
    // A zero-length IHDR chunk with its 4-byte CRC and no IEND chunk after it.
    row("preview without IEND", [](PosterBytes &p) {
        p.preview = bigEndian(1) + QByteArray("\x89PNG\r\n\x1a\n", 8) + bigEndian(0) + "IHDR"
                    + QByteArray(4, '\0');
    });
}

// Every row must fail as Damaged with a message, leaving the scene with its one default layer and
// no items.
void tst_PosterFile::damagedFilesAreRefused()
{
    QFETCH(QByteArray, bytes);

    Scene scene;
    PosterReader::Error error;
    QString errorString;
    QVERIFY(!load(scene, bytes, &error, &errorString));
    QCOMPARE(error, PosterReader::Error::Damaged);
    QVERIFY(!errorString.isEmpty());
    QCOMPARE(scene.layerCount(), 1);
    QVERIFY(scene.canvasItems().isEmpty());
}

// A reader with no item creator must refuse a file that holds an item and name that item's type in
// its message.
void tst_PosterFile::itemsNeedAKnownKind()
{
    Scene scene;
    scene.setPosterSize(QSizeF(600.0, 300.0));
    addItem(scene, scene.currentLayer(), 5, QPointF(10.0, 10.0));
    const QByteArray bytes = PosterFileBytes::written(scene);

    Scene withoutCreator;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    PosterReader reader(&withoutCreator, nullptr);
    QVERIFY(!reader.read(&buffer));
    QCOMPARE(reader.error(), PosterReader::Error::Damaged);
    QVERIFY2(reader.errorString().contains(QString::number(TestItem::Type)),
             qPrintable(reader.errorString()));
}

// The seed posters of the fuzz target were written once; they must keep opening, and saving
// them again with their options applied, as opening a poster does, must give the same bytes.
void tst_PosterFile::storedPostersOpen_data()
{
    QTest::addColumn<QString>("path");

    const QDir corpus(QStringLiteral(TESSALY_SOURCE_DIR "/fuzz/poster_reader/corpus"));
    const QStringList names = corpus.entryList({QStringLiteral("*.tzf")}, QDir::Files);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << corpus.filePath(name);
}

// Reads with the creator for the program's own item kinds, then writes again with the options the
// reader returned. Bytes before the options offset are left out of the comparison.
void tst_PosterFile::storedPostersOpen()
{
    QFETCH(QString, path);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    QBuffer buffer;
    buffer.setData(stored);
    buffer.open(QIODevice::ReadOnly);
    Scene scene;
    PosterReader reader(&scene, TestItem::createWithProgramKinds);
    QVERIFY2(reader.read(&buffer), qPrintable(reader.errorString()));
    const QByteArray saved = PosterFileBytes::written(scene, reader.options());
    QCOMPARE(saved.mid(PosterFileBytes::optionsOffset(saved)),
             stored.mid(PosterFileBytes::optionsOffset(stored)));
}

QTEST_MAIN(tst_PosterFile)
#include "tst_posterfile.moc"
