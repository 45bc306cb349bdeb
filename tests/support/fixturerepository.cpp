/*
 * Builds a repository database of a test's own. The constructor creates the file with
 * RepositorySchema using FTS5 full text and opens it through the pdr library, aborting with qFatal
 * if either step fails. The writing helpers fill pdr records from copies of their byte arrays and
 * return the id the library assigns, or -1 on failure, while runSql reaches the same file through
 * a separate SQLite connection. The PNG helpers produce real PNG bytes, one of them with a
 * rewritten header size.
 */
#include "tests/support/fixturerepository.h"

#include "repositoryschema.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <sqlite3.h>

#include <cstring>

namespace {

// PNG's chunk check: CRC-32 with the polynomial 0xedb88320.
quint32 pngCrc(const char *bytes, int size)
{
    // Bitwise, least significant bit first: starts from all ones and ends by inverting all bits.
    quint32 crc = 0xffffffffu;
    for (int i = 0; i < size; ++i) {
        crc ^= quint8(bytes[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
    }
    return crc ^ 0xffffffffu;
}

} // namespace

FixtureRepository::FixtureRepository()
{
    m_path = m_dir.filePath(QStringLiteral("repository.db"));
    QString error;
    if (!RepositorySchema::create(m_path, RepositorySchema::FullText::Fts5, &error))
        qFatal("cannot make a repository: %s", qPrintable(error));
    if (!pdrOpen(&m_handle, QFile::encodeName(m_path).constData()))
        qFatal("cannot open the repository");
}

FixtureRepository::~FixtureRepository()
{
    // The handle is closed here, before m_dir removes the folder holding the file.
    pdrClose(m_handle);
}

int32_t FixtureRepository::category(const QByteArray &name, int32_t parentId)
{
    // The record takes a non-const char pointer, so it points into this local copy, which outlives
    // the call; the library fills record.id on success.
    QByteArray text = name;
    pdrCategory record{0, text.data(), parentId};
    return pdrCreateCategory(m_handle, &record) ? record.id : -1;
}

bool FixtureRepository::reparent(int32_t categoryId, int32_t parentId)
{
    pdrCategory **categories = nullptr;
    // All categories are fetched and the one with the id is updated; an unknown id leaves done
    // false, and the fetched list is freed either way.
    const int32_t count = pdrGetCategories(m_handle, &categories);
    bool done = false;
    for (int32_t i = 0; i < count; ++i) {
        if (categories[i]->id == categoryId) {
            categories[i]->parentId = parentId;
            done = pdrUpdateCategory(m_handle, categories[i]);
        }
    }
    pdrFreeCategories(categories, count);
    return done;
}

int32_t FixtureRepository::tag(const QByteArray &text)
{
    QByteArray bytes = text;
    pdrTag record{0, bytes.data()};
    return pdrCreateTag(m_handle, &record) ? record.id : -1;
}

int32_t FixtureRepository::resource(const Resource &resource)
{
    QByteArray name = resource.name;
    QByteArray description = resource.description;
    QByteArray thumbnail = resource.thumbnail;
    QByteArray svg = resource.svg;
    pdrResourceType type{resource.typeId, nullptr};
    QList<pdrCategory> categories;
    QList<pdrTag> tags;
    // Categories and tags go in as stub records that carry only an id; the pointer lists are
    // filled only after both record lists are complete, since appending afterwards could move the
    // records.
    for (int32_t id : resource.categoryIds)
        categories.append(pdrCategory{id, nullptr, 0});
    for (int32_t id : resource.tagIds)
        tags.append(pdrTag{id, nullptr});
    QList<pdrCategory *> categoryPointers;
    QList<pdrTag *> tagPointers;
    for (pdrCategory &category : categories)
        categoryPointers.append(&category);
    for (pdrTag &tag : tags)
        tagPointers.append(&tag);

    pdrResource record{};
    record.categories = categoryPointers.data();
    record.categoryCount = int32_t(categoryPointers.size());
    record.tags = tagPointers.data();
    record.tagCount = int32_t(tagPointers.size());
    record.type = &type;
    record.name = name.data();
    // A null description is sent as a null pointer, and an empty thumbnail leaves the thumbnail
    // fields zero from the value-initialised record.
    record.description = description.isNull() ? nullptr : description.data();
    record.width = resource.width;
    record.height = resource.height;
    record.data = reinterpret_cast<unsigned char *>(svg.data());
    record.dataSize = int32_t(svg.size());
    if (!thumbnail.isEmpty()) {
        record.thumbnail = reinterpret_cast<unsigned char *>(thumbnail.data());
        record.thumbnailSize = int32_t(thumbnail.size());
    }
    // Each call copies a fresh counter value into the start of the guid, in native byte order,
    // with the rest left zero.
    const int guid = m_nextGuid++;
    std::memcpy(record.guid, &guid, sizeof guid);
    return pdrCreateResource(m_handle, &record) ? record.id : -1;
}

int32_t FixtureRepository::resource(const QByteArray &name, const QList<int32_t> &categoryIds)
{
    Resource entry;
    entry.name = name;
    entry.categoryIds = categoryIds;
    return resource(entry);
}

void FixtureRepository::resources(const QByteArray &prefix, int count, int32_t categoryId,
                                  int32_t tagId)
{
    runSql("BEGIN");
    for (int i = 0; i < count; ++i) {
        Resource entry;
        // Names run prefix0, prefix1 and so on; a tag is attached only for a positive tagId.
        entry.name = prefix + QByteArray::number(i);
        entry.categoryIds = {categoryId};
        if (tagId > 0)
            entry.tagIds = {tagId};
        if (resource(entry) < 0)
            qFatal("cannot add a resource");
    }
    runSql("COMMIT");
}

bool FixtureRepository::runSql(const char *sql)
{
    // Each call opens and closes its own connection, apart from m_handle, and reports whether the
    // statement ran.
    sqlite3 *connection = nullptr;
    sqlite3_open_v2(QFile::encodeName(m_path).constData(), &connection, SQLITE_OPEN_READWRITE,
                    nullptr);
    const bool ran = sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(connection);
    return ran;
}

QByteArray FixtureRepository::smallPng(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray FixtureRepository::pngDeclaring(quint32 width, quint32 height)
{
    QByteArray png = smallPng(4, 4);
    // The IHDR chunk starts at byte 8: length, "IHDR", width, height, ... and a CRC over the
    // type and data.
    qToBigEndian(width, png.data() + 16);
    qToBigEndian(height, png.data() + 20);
    // The 4 type bytes plus the 13 IHDR data bytes make 17, so the CRC goes at 12 + 17 = 29; the
    // pixel data still describes a 4 x 4 image.
    const quint32 crc = pngCrc(png.constData() + 12, 17);
    qToBigEndian(crc, png.data() + 29);
    return png;
}
