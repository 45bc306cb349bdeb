/*
 * Lays out a compound file in one pass of build(). Regular-size streams get sector chains in the
 * allocation table, and streams under 4096 bytes are packed into the mini stream with a mini table
 * of their own. The directory, the mini table, the optional padding, the allocation table and its
 * overflow list follow in that order, and the header is put in front of them. Sector n is stored
 * at byte (n + 1) times the sector size, because the header fills the first sector-sized slot.
 * build() records in members where it put the directory, the mini table, the padding and the table
 * sectors, so the offset and patch helpers only give meaningful answers for the file that the last
 * build() returned.
 */
#include "tests/auto/data/xls/compoundfilebuilder.h"

#include <QtEndian>

namespace {

constexpr quint32 miniSectorSize = 64;
constexpr quint32 miniStreamCutoff = 4096;
constexpr quint32 fatSectorMark = 0xFFFFFFFD;
constexpr quint32 difatSectorMark = 0xFFFFFFFC;
constexpr quint32 noStream = 0xFFFFFFFF;
constexpr int headerDifatEntries = 109;

// Rounds up, and 0 bytes need 0 sectors: 700 bytes in 512-byte sectors take 2.
quint32 sectorsFor(qsizetype bytes, quint32 sectorSize)
{
    return quint32((bytes + sectorSize - 1) / sectorSize);
}

void putUInt16(char *target, quint16 value)
{
    qToLittleEndian(value, target);
}

void putUInt32(char *target, quint32 value)
{
    qToLittleEndian(value, target);
}

QByteArray directoryEntry(const QString &name, quint8 type, quint32 child, quint32 rightSibling,
                          quint32 start, quint64 size)
{
    // Each entry is 128 bytes. The name is UTF-16 from offset 0, and its length at 0x40 counts
    // bytes including the terminator, so "Workbook" gives 18.
    QByteArray entry(128, '\0');
    for (int i = 0; i < name.size(); ++i)
        putUInt16(entry.data() + 2 * i, name.at(i).unicode());
    putUInt16(entry.data() + 0x40, quint16(2 * (name.size() + 1)));
    entry[0x42] = char(type);
    entry[0x43] = 1; // black
    // No left sibling is ever written; build() links all streams through right siblings only.
    putUInt32(entry.data() + 0x44, noStream);
    putUInt32(entry.data() + 0x48, rightSibling);
    putUInt32(entry.data() + 0x4C, child);
    putUInt32(entry.data() + 0x74, start);
    qToLittleEndian(size, entry.data() + 0x78);
    return entry;
}

} // namespace

CompoundFileBuilder::CompoundFileBuilder(int majorVersion)
    : m_majorVersion(majorVersion)
    , m_sectorSize(majorVersion == 4 ? 4096 : 512)
{}

void CompoundFileBuilder::addStream(const QString &name, const QByteArray &contents)
{
    // The start sector stays 0 until build() assigns it.
    m_streams.append({name, contents, 0});
}

void CompoundFileBuilder::setPaddingSectors(int count)
{
    m_paddingSectors = count;
}

quint32 CompoundFileBuilder::streamStartSector(const QString &name) const
{
    for (const Stream &stream : m_streams) {
        if (stream.name == name)
            return stream.startSector;
    }
    // Also returned for an unknown name, and for an empty stream after build().
    return endOfChain;
}

qsizetype CompoundFileBuilder::directoryEntryOffset(int entry) const
{
    // Entry 0 is the root and entry i is the i-th stream added. The directory sectors are
    // consecutive, because appendChain() always allocates consecutive sectors.
    return sectorOffset(m_directoryStart) + 128 * entry;
}

qsizetype CompoundFileBuilder::miniFatEntryOffset(quint32 miniSector) const
{
    // The mini table written by build() lies in consecutive sectors.
    return sectorOffset(m_miniFatStart) + 4 * qsizetype(miniSector);
}

void CompoundFileBuilder::setUInt32(QByteArray *file, qsizetype offset, quint32 value)
{
    putUInt32(file->data() + offset, value);
}

void CompoundFileBuilder::setFatEntry(QByteArray *file, quint32 sector, quint32 value) const
{
    const quint32 perSector = m_sectorSize / 4;
    // Finds the table sector that holds the entry, then the slot within it. With 512-byte sectors
    // each table sector holds 128 entries, so sector 300 is entry 44 of the third table sector.
    setUInt32(file, sectorOffset(m_fatSectors.at(sector / perSector)) + 4 * (sector % perSector),
              value);
}

QByteArray CompoundFileBuilder::build()
{
    const quint32 perSector = m_sectorSize / 4;
    QList<quint32> fat;
    QList<quint32> miniFat;
    QByteArray sectors;
    // fat and sectors grow together, so fat.size() is the number of the next sector. A chain is
    // therefore just consecutive numbers ending in endOfChain. Empty data takes no sector and
    // returns endOfChain.
    auto appendChain = [&](const QByteArray &data) {
        const quint32 start = quint32(fat.size());
        const quint32 count = sectorsFor(data.size(), m_sectorSize);
        for (quint32 i = 0; i < count; ++i)
            fat.append(i + 1 < count ? start + i + 1 : endOfChain);
        QByteArray padded = data;
        padded.append(QByteArray(qsizetype(count) * m_sectorSize - data.size(), '\0'));
        sectors.append(padded);
        return count ? start : endOfChain;
    };

    QByteArray miniStream;
    for (Stream &stream : m_streams) {
        // A stream of exactly 4096 bytes already goes to regular sectors.
        if (stream.contents.size() >= qsizetype(miniStreamCutoff)) {
            stream.startSector = appendChain(stream.contents);
            continue;
        }
        // Mini sectors are 64 bytes and are numbered by their position in the mini stream. A
        // 200-byte stream takes four of them, so the next small stream starts at mini sector 4.
        const quint32 count = sectorsFor(stream.contents.size(), miniSectorSize);
        stream.startSector = count ? quint32(miniFat.size()) : endOfChain;
        for (quint32 i = 0; i < count; ++i)
            miniFat.append(i + 1 < count ? stream.startSector + i + 1 : endOfChain);
        miniStream.append(stream.contents);
        miniStream.append(
            QByteArray(qsizetype(count) * miniSectorSize - stream.contents.size(), '\0'));
    }
    // The whole mini stream is itself a regular chain, and the root entry points to it.
    const quint32 miniStreamStart = appendChain(miniStream);

    QByteArray directory
        = directoryEntry(QStringLiteral("Root Entry"), 5, m_streams.isEmpty() ? noStream : 1,
                         noStream, miniStreamStart, quint64(miniStream.size()));
    for (int i = 0; i < m_streams.size(); ++i) {
        const Stream &stream = m_streams.at(i);
        const quint32 next = i + 1 < m_streams.size() ? quint32(i + 2) : noStream;
        directory.append(directoryEntry(stream.name, 2, noStream, next, stream.startSector,
                                        quint64(stream.contents.size())));
    }
    m_directoryStart = appendChain(directory);

    QByteArray miniFatBytes(miniFat.size() * 4, '\0');
    for (int i = 0; i < miniFat.size(); ++i)
        putUInt32(miniFatBytes.data() + 4 * i, miniFat.at(i));
    // The unused slots of the last mini table sector are filled with 0xFF bytes, which read as
    // freeSector entries.
    if (qsizetype rest = miniFatBytes.size() % m_sectorSize)
        miniFatBytes.append(QByteArray(m_sectorSize - rest, '\xFF'));
    const quint32 miniFatStart = appendChain(miniFatBytes);
    m_miniFatStart = miniFatStart;
    // Zero when there are no small streams; the header then gets endOfChain as the mini table
    // start.
    const quint32 miniFatCount = sectorsFor(miniFatBytes.size(), m_sectorSize);

    // Padding sectors are free in the table and zero-filled. They come before the table sectors,
    // so they push the table past its 109 header slots.
    m_paddingStart = quint32(fat.size());
    for (int i = 0; i < m_paddingSectors; ++i)
        fat.append(freeSector);
    sectors.append(QByteArray(qsizetype(m_paddingSectors) * m_sectorSize, '\0'));

    // The table also maps its own sectors and those of the list of its sectors.
    quint32 fatCount = 0;
    quint32 difatCount = 0;
    // The table size depends on the number of table and list sectors, and the list size depends on
    // the table size, so both counts are recomputed until they stop changing. The header lists 109
    // table sectors, and each list sector holds perSector - 1 more plus a link. With 512-byte
    // sectors, 121 table sectors need (121 - 109 + 126) / 127 = 1 list sector.
    for (;;) {
        const quint32 total = quint32(fat.size()) + fatCount + difatCount;
        const quint32 neededFat = sectorsFor(qsizetype(total) * 4, m_sectorSize);
        const quint32 neededDifat
            = neededFat > headerDifatEntries
                  ? (neededFat - headerDifatEntries + perSector - 2) / (perSector - 1)
                  : 0;
        if (neededFat == fatCount && neededDifat == difatCount)
            break;
        fatCount = neededFat;
        difatCount = neededDifat;
    }
    const quint32 firstFat = quint32(fat.size());
    m_fatSectors.clear();
    for (quint32 i = 0; i < fatCount; ++i) {
        m_fatSectors.append(firstFat + i);
        fat.append(fatSectorMark);
    }
    const quint32 firstDifat = quint32(fat.size());
    for (quint32 i = 0; i < difatCount; ++i)
        fat.append(difatSectorMark);
    // The table is padded with free entries to whole sectors, so fatBytes is exactly fatCount
    // sectors long.
    while (quint32(fat.size()) < fatCount * perSector)
        fat.append(freeSector);
    QByteArray fatBytes(fat.size() * 4, '\0');
    for (int i = 0; i < fat.size(); ++i)
        putUInt32(fatBytes.data() + 4 * i, fat.at(i));
    sectors.append(fatBytes);

    QByteArray difatBytes(qsizetype(difatCount) * m_sectorSize, '\xFF');
    // Table sectors beyond the first 109 go into the list sectors, perSector - 1 to a sector; the
    // 110th table sector goes into slot 0 of the first list sector.
    for (quint32 i = headerDifatEntries; i < fatCount; ++i) {
        const quint32 index = i - headerDifatEntries;
        putUInt32(difatBytes.data() + (index / (perSector - 1)) * m_sectorSize
                      + 4 * (index % (perSector - 1)),
                  m_fatSectors.at(i));
    }
    for (quint32 i = 0; i < difatCount; ++i) {
        // The last slot of each list sector links to the next one. The last list sector gets
        // endOfChain, and unused slots stay 0xFF.
        putUInt32(difatBytes.data() + (i + 1) * m_sectorSize - 4,
                  i + 1 < difatCount ? firstDifat + i + 1 : endOfChain);
    }
    sectors.append(difatBytes);

    // The header is one sector long, so with 4096-byte sectors every field sits in its first bytes
    // and the rest stays zero.
    QByteArray header(m_sectorSize, '\0');
    header.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    char *h = header.data();
    putUInt16(h + 0x18, 0x3E);
    putUInt16(h + 0x1A, quint16(m_majorVersion));
    putUInt16(h + 0x1C, 0xFFFE);
    // Sector sizes are given as powers of two: 2^12 = 4096 and 2^9 = 512, and 2^6 gives the
    // 64-byte mini sectors.
    putUInt16(h + 0x1E, m_majorVersion == 4 ? 12 : 9);
    putUInt16(h + 0x20, 6);
    // The directory sector count is written only for version 4; version 3 keeps it 0.
    putUInt32(h + 0x28, m_majorVersion == 4 ? sectorsFor(directory.size(), m_sectorSize) : 0);
    putUInt32(h + 0x2C, fatCount);
    putUInt32(h + 0x30, m_directoryStart);
    putUInt32(h + 0x38, miniStreamCutoff);
    putUInt32(h + 0x3C, miniFatCount ? miniFatStart : endOfChain);
    putUInt32(h + 0x40, miniFatCount);
    putUInt32(h + 0x44, difatCount ? firstDifat : endOfChain);
    putUInt32(h + 0x48, difatCount);
    for (int i = 0; i < headerDifatEntries; ++i)
        putUInt32(h + 0x4C + 4 * i, quint32(i) < fatCount ? m_fatSectors.at(i) : freeSector);
    return header + sectors;
}
