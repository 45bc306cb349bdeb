/*
 * Reads a poster stream in two phases. readHeader checks the stream and format versions and skips
 * the preview, the options are read, and readContents gathers geometry, layers and items into a
 * Contents that owns all of them. Only after all of that succeeded does apply move the layers and
 * items into the scene, resolve groups and restore visibility. Every failure goes through fail or
 * damaged, which record the error kind and a sentence for the user and return false, so each step
 * can simply return their result.
 */
#include "document/file/posterreader.h"

#include "document/canvasitem.h"
#include "document/file/boundedread.h"
#include "document/file/layerrecord.h"
#include "document/file/posterwriter.h"
#include "document/layer.h"
#include "document/scene.h"
#include "document/snapsuspension.h"
#include "document/undo/history.h"

#include <QDataStream>
#include <QIODevice>
#include <QMarginsF>
#include <QSet>
#include <QSizeF>
#include <QtEndian>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Streams older than the writer's version are refused; any version from it up to this Qt build's
// default is accepted and set on the stream.
constexpr int firstStreamVersion = PosterWriter::streamVersion;
constexpr int lastStreamVersion = QDataStream::Qt_DefaultCompiledVersion;
// The one format version accepted besides PosterWriter::formatVersion.
constexpr qint32 firstFormatVersion = 1000000;

// Skips a PNG file by walking its chunks up to IEND, so that the preview, which nothing reads,
// is never decoded and a damaged one cannot claim memory.
bool skipPng(QIODevice &device)
{
    // After the eight-byte signature, each chunk is an 8-byte header (big-endian data length, then
    // the chunk type) followed by the data and a 4-byte CRC; the length is checked against the
    // bytes left before skipping, so nothing is allocated for it.
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (device.read(signature.size()) != signature)
        return false;
    for (;;) {
        const QByteArray header = device.read(8);
        if (header.size() != 8)
            return false;
        const quint32 length = qFromBigEndian<quint32>(header.constData());
        // Computed in 64 bits so a length near the int32 limit cannot wrap; a length of 13 gives
        // 17 bytes to skip.
        const qint64 dataAndCrc = qint64(length) + 4;
        if (length > quint32(std::numeric_limits<qint32>::max())
            || dataAndCrc > device.bytesAvailable() || device.skip(dataAndCrc) != dataAndCrc)
            return false;
        // Stops right after the IEND chunk's CRC, leaving the device at the options.
        if (header.endsWith("IEND"))
            return true;
    }
}

// The preview as QDataStream stores an image: an int32 marker, 0 for no image, else a PNG file.
bool skipPreview(QDataStream &stream)
{
    // A nonzero marker means a PNG file follows, whose chunks are skipped directly on the stream's
    // device.
    qint32 marker = 0;
    stream >> marker;
    if (stream.status() != QDataStream::Ok)
        return false;
    return marker == 0 || skipPng(*stream.device());
}

// Zero is allowed here, for margins and paper width; poster sides must also be above zero, which
// readGeometry checks separately.
bool isUsableLength(double length)
{
    return length >= 0.0 && length < PosterReader::maximumLength;
}

} // namespace

// What a poster file holds, read in full before the scene is touched.
struct PosterReader::Contents
{
    // owner holds the layer until apply hands it to the scene; layer keeps pointing at it after
    // the release, so items and visibility can still be applied to it.
    struct LayerContents
    {
        std::unique_ptr<Layer> owner;
        Layer *layer = nullptr;
        bool visible = true;
        std::vector<std::unique_ptr<CanvasItem>> items;
    };

    QSizeF posterSize;
    double paperWidth = 0.0;
    qint32 orientation = 0;
    QMarginsF margins;
    qint32 currentLayerId = 0;
    std::vector<LayerContents> layers;
    // The ids seen so far, so that a layer id used twice is refused.
    QSet<qint32> layerIds;
};

PosterReader::PosterReader(Scene *scene, ItemCreator createItem)
    : m_scene(scene)
    , m_createItem(createItem)
{}

bool PosterReader::read(QIODevice *device)
{
    // State from an earlier read is cleared first, so after a failure error() and errorString()
    // describe this read and options() returns defaults.
    m_error = Error::None;
    m_errorString.clear();
    m_options = PosterOptions();
    if (!m_scene || !device || !device->isReadable())
        return fail(Error::CannotRead, tr("The poster file could not be read."));

    QDataStream stream(device);
    if (!readHeader(stream))
        return false;
    // The options are read into a local and published only after apply, so a failed read hands out
    // none.
    PosterOptions options;
    if (!options.read(stream))
        return damaged(tr("its options are incomplete"));
    Contents contents;
    if (!readContents(stream, contents))
        return false;
    apply(contents);
    m_options = options;
    return true;
}

bool PosterReader::readHeader(QDataStream &stream)
{
    // The version is read before it is set on the stream; an int32 is encoded alike at every
    // stream version.
    qint32 streamVersion = 0;
    stream >> streamVersion;
    if (stream.status() != QDataStream::Ok)
        return damaged(tr("its header is incomplete"));
    if (streamVersion < firstStreamVersion || streamVersion > lastStreamVersion) {
        return fail(Error::UnsupportedStreamVersion,
                    tr("The poster file was written with data stream version %1; this program "
                       "reads versions %2 to %3.")
                        .arg(streamVersion)
                        .arg(firstStreamVersion)
                        .arg(lastStreamVersion));
    }
    // From here on every value is decoded as the stored stream version encoded it.
    stream.setVersion(streamVersion);

    // Kept in a member because readItem passes it to each item's read.
    stream >> m_formatVersion;
    if (stream.status() != QDataStream::Ok)
        return damaged(tr("its header is incomplete"));
    if (m_formatVersion != firstFormatVersion && m_formatVersion != PosterWriter::formatVersion) {
        return fail(Error::InvalidFormatVersion, tr("Invalid poster file version (%1 != %2)")
                                                     .arg(m_formatVersion)
                                                     .arg(PosterWriter::formatVersion));
    }
    if (!skipPreview(stream))
        return damaged(tr("its preview image is damaged"));
    return true;
}

bool PosterReader::readContents(QDataStream &stream, Contents &contents)
{
    if (!readGeometry(stream, contents))
        return false;
    // Records run to the end of the device; each starts with an int32 code, the layer code
    // starting a new layer and any other code an item of the most recent layer.
    while (!stream.atEnd()) {
        qint32 code = 0;
        stream >> code;
        if (stream.status() != QDataStream::Ok)
            return damaged(tr("a record is incomplete"));
        const bool read = code == LayerRecordType ? readLayer(stream, contents)
                                                  : readItem(stream, code, contents);
        if (!read)
            return false;
    }
    if (contents.layers.empty())
        return damaged(tr("it holds no layer"));
    return true;
}

bool PosterReader::readGeometry(QDataStream &stream, Contents &contents)
{
    double width = 0.0;
    double height = 0.0;
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    // The order follows the writer: width, height, paper width, orientation, four margins, current
    // layer id. Orientation is read only after the first three doubles succeeded, since readFinite
    // can fail on a non-finite number while the stream is still Ok.
    const bool complete = BoundedRead::readFinite(stream, width)
                          && BoundedRead::readFinite(stream, height)
                          && BoundedRead::readFinite(stream, contents.paperWidth);
    if (complete)
        stream >> contents.orientation;
    if (!complete || !BoundedRead::readFinite(stream, left) || !BoundedRead::readFinite(stream, top)
        || !BoundedRead::readFinite(stream, right) || !BoundedRead::readFinite(stream, bottom))
        return damaged(tr("its poster size or margins are missing or not numbers"));
    stream >> contents.currentLayerId;
    if (stream.status() != QDataStream::Ok)
        return damaged(tr("its poster size or margins are missing or not numbers"));

    // The negated comparison also refuses NaN; a side of 0 or of 100000 mm fails, one of 420 mm
    // passes.
    if (!(width > 0.0) || !(height > 0.0) || !isUsableLength(width) || !isUsableLength(height))
        return damaged(tr("its poster size %1 x %2 mm is not usable").arg(width).arg(height));
    if (!isUsableLength(contents.paperWidth) || !isUsableLength(left) || !isUsableLength(top)
        || !isUsableLength(right) || !isUsableLength(bottom))
        return damaged(tr("its paper width or margins are not usable"));
    contents.posterSize = QSizeF(width, height);
    contents.margins = QMarginsF(left, top, right, bottom);
    return true;
}

bool PosterReader::readLayer(QDataStream &stream, Contents &contents)
{
    LayerRecord record;
    if (!record.read(stream))
        return damaged(tr("a layer record is incomplete"));
    // The next layer id is the largest id plus one, so the largest int32 leaves no room for it.
    if (contents.layerIds.contains(record.id) || record.id == std::numeric_limits<qint32>::max())
        return damaged(tr("a layer id %1 is used twice or out of range").arg(record.id));
    contents.layerIds.insert(record.id);

    Contents::LayerContents entry;
    // The layer is made now so that items read later can be created on it; the scene receives it
    // only in apply, through restoreLayer.
    entry.owner = std::make_unique<Layer>(m_scene, record.id, record.name);
    // The constructor names an unnamed layer; the stored name is kept as it is.
    entry.owner->setName(record.name);
    entry.layer = entry.owner.get();
    entry.visible = record.visible;
    contents.layers.push_back(std::move(entry));
    return true;
}

bool PosterReader::readItem(QDataStream &stream, int typeCode, Contents &contents)
{
    if (contents.layers.empty())
        return damaged(tr("an item comes before the first layer"));
    // An item belongs to the layer whose record came last before it.
    Contents::LayerContents &layer = contents.layers.back();
    std::unique_ptr<CanvasItem> item;
    // The code is checked against the canvas item types before the creator is called, so the
    // creator only sees such codes.
    if (m_createItem && CanvasItem::isCanvasItemType(typeCode))
        item.reset(m_createItem(typeCode, layer.layer));
    if (!item)
        return damaged(tr("it holds an item of unknown kind %1").arg(typeCode));
    // An item whose transform cannot be inverted could be neither drawn nor hit.
    if (!item->read(stream, uint(m_formatVersion)) || stream.status() != QDataStream::Ok
        || !item->graphicsItem()->transform().isInvertible())
        return damaged(tr("an item record of kind %1 is damaged").arg(typeCode));
    // Items stay owned by Contents until apply; when a later record fails they are destroyed with
    // it and the scene never receives them.
    layer.items.push_back(std::move(item));
    return true;
}

// Fills the scene from what was read. Every layer is visible while its items are added, since
// a hidden layer refuses new items, and hidden again afterwards.
void PosterReader::apply(Contents &contents)
{
    m_scene->setMovingLocked(true);
    m_scene->setPosterSize(contents.posterSize);
    m_scene->setOrientation(contents.orientation);
    m_scene->setPaperWidth(contents.paperWidth);
    m_scene->setMargins(contents.margins);

    // The scene's old layers go only now, after the whole file was read successfully.
    m_scene->removeAllLayers();
    Layer *current = nullptr;
    // Starts at the int32 minimum so any stored id becomes the largest; readLayer refused the
    // int32 maximum, so largestId + 1 cannot overflow. With ids 0, 3 and 7 the next id is 8.
    qint32 largestId = std::numeric_limits<qint32>::min();
    for (Contents::LayerContents &entry : contents.layers) {
        m_scene->restoreLayer(entry.owner.release());
        // When no layer carries the stored current id, current stays null and setCurrentLayer
        // receives null.
        if (entry.layer->id() == contents.currentLayerId)
            current = entry.layer;
        largestId = std::max(largestId, entry.layer->id());
    }
    for (Contents::LayerContents &entry : contents.layers) {
        for (std::unique_ptr<CanvasItem> &item : entry.items) {
            // An item the scene accepts is released to it; one it refuses keeps its unique_ptr and
            // is deleted when contents is destroyed.
            if (m_scene->addCanvasItem(item.get(), entry.layer->id()))
                item.release();
        }
    }
    // Groups find their members by serial number once every item is in the scene; members keep
    // their places exactly, whatever their lock and the grid.
    {
        // The suspension ends with this block, before any layer is hidden.
        SnapSuspension suspension(m_scene);
        const QList<CanvasItem *> items = m_scene->canvasItems();
        for (CanvasItem *item : items)
            item->resolveMembers();
    }
    for (Contents::LayerContents &entry : contents.layers) {
        if (!entry.visible)
            m_scene->setLayerVisible(entry.layer, false);
    }
    m_scene->setCurrentLayer(current);
    // The next id follows the largest stored one, never reusing an id a layer already has.
    m_scene->setNextLayerId(largestId + 1);
    m_scene->setMovingLocked(false);
    // Restoring the layers recorded operations; a freshly read poster has nothing to undo.
    m_scene->history()->clear();
}

// Always returns false, so callers return its result directly.
bool PosterReader::fail(Error error, const QString &message)
{
    m_error = error;
    m_errorString = message;
    return false;
}

// Wraps the detail in one shared sentence, e.g. "The poster file is damaged: it holds no layer."
bool PosterReader::damaged(const QString &detail)
{
    return fail(Error::Damaged, tr("The poster file is damaged: %1.").arg(detail));
}
