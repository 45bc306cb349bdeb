/*
 * Reads a compound file held in memory. open parses the header, builds the sector allocation table
 * from the header's locations and any extra location sectors, loads the mini allocation table and
 * the directory, and then lists the stream entries reachable from the root's child tree.
 * readStream finds one of these entries by name, ignoring case, and copies it out. It follows the
 * entry's chain in the main table, or, below the cutoff size, in the mini table over the mini
 * stream, which is loaded from the root's chain on first use. hasStream and readStream see only
 * what the last open collected. Every chain walk checks bounds and loops, and every failure leaves
 * its message in errorString.
 */
#include "compoundfile.h"

#include <QtEndian>

#include <algorithm>
#include <vector>

namespace {

const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr int fileHeaderSize = 512;
// This many allocation-table sector locations sit in the header itself; any further ones come from
// a chain of extra sectors.
constexpr int headerDifatEntries = 109;
constexpr int directoryEntrySize = 128;
// This value ends a chain in both allocation tables.
constexpr quint32 endOfChain = 0xFFFFFFFE;
// As a sibling or child link, this value means that no entry is linked.
constexpr quint32 noStream = 0xFFFFFFFF;
constexpr quint8 storageType = 1;
constexpr quint8 streamType = 2;
constexpr quint8 rootType = 5;

quint16 readUInt16(const char *data)
{
    return qFromLittleEndian<quint16>(data);
}

quint32 readUInt32(const char *data)
{
    return qFromLittleEndian<quint32>(data);
}

} // namespace

CompoundFile::CompoundFile(const QByteArray &bytes)
    : m_bytes(bytes)
{}

bool CompoundFile::open()
{
    // Every table is rebuilt, so a second open starts from nothing.
    m_fat.clear();
    m_miniFat.clear();
    m_directory.clear();
    m_rootStreams.clear();
    m_miniStream.clear();
    m_miniStreamLoaded = false;
    if (!readHeader())
        return false;
    // A last sector cut short reads as zeros, so sector access never runs past the buffer.
    const qsizetype remainder = m_bytes.size() % m_sectorSize;
    // For example, a 1300-byte file with 512-byte sectors gets 236 zero bytes and becomes 1536
    // bytes long.
    if (remainder != 0)
        m_bytes.append(QByteArray(m_sectorSize - remainder, '\0'));
    return readAllocationTable() && readMiniAllocationTable() && readDirectory()
           && collectRootStreams();
}

QString CompoundFile::errorString() const
{
    return m_errorString;
}

bool CompoundFile::fail(const QString &message)
{
    m_errorString = message;
    return false;
}

bool CompoundFile::readHeader()
{
    // The signature and the 512-byte minimum are checked before any header field is read.
    if (m_bytes.size() < fileHeaderSize || !m_bytes.startsWith(QByteArrayView(signature, 8)))
        return fail(tr("The file is not an Excel 97-2003 workbook."));
    const char *header = m_bytes.constData();
    const quint16 majorVersion = readUInt16(header + 0x1A);
    const quint16 byteOrder = readUInt16(header + 0x1C);
    m_sectorShift = readUInt16(header + 0x1E);
    const quint16 miniSectorShift = readUInt16(header + 0x20);
    // Only the sector size that belongs to each version is accepted: 512 bytes for version 3 and
    // 4096 bytes for version 4.
    const bool sectorShiftFits
        = (majorVersion == 3 && m_sectorShift == 9) || (majorVersion == 4 && m_sectorShift == 12);
    if (byteOrder != 0xFFFE || !sectorShiftFits || miniSectorShift != 6)
        return fail(tr("The workbook file has an unsupported or damaged header."));
    m_sectorSize = 1u << m_sectorShift;
    m_miniSectorSize = 1u << miniSectorShift;
    m_fatSectorCount = readUInt32(header + 0x2C);
    m_firstDirectorySector = readUInt32(header + 0x30);
    m_miniStreamCutoff = readUInt32(header + 0x38);
    m_firstMiniFatSector = readUInt32(header + 0x3C);
    m_miniFatSectorCount = readUInt32(header + 0x40);
    m_firstDifatSector = readUInt32(header + 0x44);
    m_difatSectorCount = readUInt32(header + 0x48);
    if (m_miniStreamCutoff != 4096)
        return fail(tr("The workbook file has an unsupported or damaged header."));
    // At least one sector must follow the header block, or the file would have no sectors at all.
    if (m_bytes.size() <= qsizetype(m_sectorSize))
        return fail(tr("The workbook file is truncated."));
    return true;
}

quint32 CompoundFile::sectorCount() const
{
    // The header takes the first sector-sized block. For example, a 2048-byte version 3 file has
    // 2048 / 512 - 1 = 3 sectors.
    return quint32(m_bytes.size() / m_sectorSize - 1);
}

const char *CompoundFile::sectorData(quint32 sector) const
{
    // Sector n starts at (n + 1) * sectorSize, skipping the header block.
    return m_bytes.constData() + (qsizetype(sector) + 1) * m_sectorSize;
}

bool CompoundFile::readFatSectorLocations(QList<quint32> *locations)
{
    const char *header = m_bytes.constData();
    // Takes up to 109 locations from the header, and never more than the declared count.
    for (int i = 0; i < headerDifatEntries && quint32(locations->size()) < m_fatSectorCount; ++i)
        locations->append(readUInt32(header + 0x4C + 4 * i));

    // Each extra sector holds locations in all but its last 4 bytes, which give the next sector;
    // that is 127 locations per 512-byte sector.
    const quint32 entriesPerDifatSector = m_sectorSize / 4 - 1;
    // The declared count, not an end marker, ends this walk, and visited stops a chain that loops
    // back on itself.
    std::vector<bool> visited(sectorCount(), false);
    quint32 sector = m_firstDifatSector;
    while (quint32(locations->size()) < m_fatSectorCount) {
        if (sector >= sectorCount() || visited[sector])
            return fail(tr("The workbook file is damaged: its sector table chain is broken."));
        visited[sector] = true;
        const char *data = sectorData(sector);
        for (quint32 i = 0;
             i < entriesPerDifatSector && quint32(locations->size()) < m_fatSectorCount; ++i) {
            locations->append(readUInt32(data + 4 * i));
        }
        sector = readUInt32(data + 4 * entriesPerDifatSector);
    }
    return true;
}

bool CompoundFile::readAllocationTable()
{
    // Every sector of the table is a sector of the file, so a larger count is damage.
    if (m_fatSectorCount == 0 || m_fatSectorCount > sectorCount())
        return fail(tr("The workbook file is damaged: its sector table is missing or too large."));
    QList<quint32> locations;
    if (!readFatSectorLocations(&locations))
        return false;
    const quint32 entriesPerSector = m_sectorSize / 4;
    m_fat.reserve(qsizetype(locations.size()) * entriesPerSector);
    for (const quint32 location : std::as_const(locations)) {
        // The locations are bounds-checked here, because readFatSectorLocations only collects
        // them.
        if (location >= sectorCount())
            return fail(
                tr("The workbook file is damaged: its sector table lies outside the file."));
        const char *data = sectorData(location);
        for (quint32 i = 0; i < entriesPerSector; ++i)
            m_fat.append(readUInt32(data + 4 * i));
    }
    return true;
}

// Walks a chain from start, visiting each index at most once. limit bounds the indices against the
// storage they address, and the table size bounds them against the table. A start equal to the end
// marker yields an empty chain.
bool CompoundFile::readChain(const QList<quint32> &table, quint32 start, quint32 limit,
                             QList<quint32> *chain)
{
    chain->clear();
    std::vector<bool> visited(limit, false);
    quint32 sector = start;
    while (sector != endOfChain) {
        if (sector >= limit || sector >= quint32(table.size()))
            return fail(tr("The workbook file is damaged: a sector chain leaves the file."));
        if (visited[sector])
            return fail(tr("The workbook file is damaged: a sector chain loops."));
        visited[sector] = true;
        chain->append(sector);
        sector = table.at(sector);
    }
    return true;
}

bool CompoundFile::readMiniAllocationTable()
{
    // With no mini table, m_miniFat stays empty, so any mini chain walk fails at its first index
    // unless it starts at the end marker.
    if (m_firstMiniFatSector == endOfChain || m_miniFatSectorCount == 0)
        return true;
    QList<quint32> chain;
    // The chain's own length decides how much is read; the sector count field only gates whether
    // any is read.
    if (!readChain(m_fat, m_firstMiniFatSector, sectorCount(), &chain))
        return false;
    const quint32 entriesPerSector = m_sectorSize / 4;
    m_miniFat.reserve(qsizetype(chain.size()) * entriesPerSector);
    for (const quint32 sector : std::as_const(chain)) {
        const char *data = sectorData(sector);
        for (quint32 i = 0; i < entriesPerSector; ++i)
            m_miniFat.append(readUInt32(data + 4 * i));
    }
    return true;
}

bool CompoundFile::readDirectory()
{
    QList<quint32> chain;
    if (!readChain(m_fat, m_firstDirectorySector, sectorCount(), &chain))
        return false;
    // This gives four 128-byte entries per 512-byte sector, or thirty-two per 4096-byte sector.
    const quint32 entriesPerSector = m_sectorSize / directoryEntrySize;
    m_directory.reserve(qsizetype(chain.size()) * entriesPerSector);
    for (const quint32 sector : std::as_const(chain)) {
        const char *data = sectorData(sector);
        for (quint32 i = 0; i < entriesPerSector; ++i) {
            const char *entryData = data + i * directoryEntrySize;
            DirectoryEntry entry;
            // The name length counts bytes including the terminating zero character.
            const int nameBytes = std::min<int>(readUInt16(entryData + 0x40), 64);
            // For example, a stored length of 18 gives 8 characters. Lengths above 64 are cut to
            // 64, which allows at most 31 characters.
            const int nameLength = std::max(nameBytes / 2 - 1, 0);
            for (int c = 0; c < nameLength; ++c)
                entry.name.append(QChar(readUInt16(entryData + 2 * c)));
            entry.type = quint8(entryData[0x42]);
            entry.leftSibling = readUInt32(entryData + 0x44);
            entry.rightSibling = readUInt32(entryData + 0x48);
            entry.child = readUInt32(entryData + 0x4C);
            entry.startSector = readUInt32(entryData + 0x74);
            entry.size = qFromLittleEndian<quint64>(entryData + 0x78);
            // Version 3 files may leave garbage in the upper half of the size.
            if (m_sectorShift == 9)
                entry.size &= 0xFFFFFFFFu;
            // Unused entries are kept too, so an entry's position matches the identifier that the
            // sibling and child links use.
            m_directory.append(entry);
        }
    }
    // Entry 0 must be the root, because collectRootStreams starts from its child and the mini
    // stream is read from its chain.
    if (m_directory.isEmpty() || m_directory.first().type != rootType)
        return fail(tr("The workbook file is damaged: its directory has no root."));
    return true;
}

bool CompoundFile::collectRootStreams()
{
    // The children of a storage form a binary tree through their sibling links.
    std::vector<bool> visited(m_directory.size(), false);
    // Only the root's own child tree is walked. A storage's children are never added, so streams
    // nested in storages are not listed.
    QList<quint32> pending{m_directory.first().child};
    while (!pending.isEmpty()) {
        const quint32 id = pending.takeLast();
        if (id == noStream)
            continue;
        // An id seen before means the tree shares a node or loops back.
        if (id >= quint32(m_directory.size()) || visited[id])
            return fail(tr("The workbook file is damaged: its directory tree is broken."));
        visited[id] = true;
        const DirectoryEntry &entry = m_directory.at(id);
        if (entry.type == streamType)
            m_rootStreams.append(int(id));
        else if (entry.type != storageType)
            return fail(tr("The workbook file is damaged: its directory tree is broken."));
        pending.append(entry.leftSibling);
        pending.append(entry.rightSibling);
    }
    return true;
}

bool CompoundFile::hasStream(const QString &name) const
{
    return std::any_of(m_rootStreams.cbegin(), m_rootStreams.cend(), [&](int id) {
        return m_directory.at(id).name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

bool CompoundFile::readStream(const QString &name, QByteArray *contents)
{
    for (const int id : std::as_const(m_rootStreams)) {
        const DirectoryEntry &entry = m_directory.at(id);
        if (entry.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // Streams smaller than the cutoff, which readHeader fixes at 4096, live in the mini
        // stream.
        if (entry.size < m_miniStreamCutoff)
            return readMiniStream(entry.startSector, entry.size, contents);
        return readRegularStream(entry.startSector, entry.size, contents);
    }
    return fail(tr("The workbook file holds no stream named \"%1\".").arg(name));
}

bool CompoundFile::readRegularStream(quint32 start, quint64 size, QByteArray *contents)
{
    // Rejects a size that no chain in this file could cover before walking any chain, which also
    // keeps the later qsizetype conversion in range.
    if (size > quint64(m_bytes.size()))
        return fail(tr("The workbook file is damaged: a stream is larger than the file."));
    QList<quint32> chain;
    if (!readChain(m_fat, start, sectorCount(), &chain))
        return false;
    // The chain may be longer than needed, and the copy stops once size bytes are in. For example,
    // a size of 1000 with 512-byte sectors copies 512 bytes and then 488.
    if (quint64(chain.size()) * m_sectorSize < size)
        return fail(tr("The workbook file is truncated: a stream ends early."));
    contents->clear();
    contents->reserve(qsizetype(size));
    for (const quint32 sector : std::as_const(chain)) {
        const qsizetype part
            = std::min<qsizetype>(m_sectorSize, qsizetype(size) - contents->size());
        if (part <= 0)
            break;
        contents->append(sectorData(sector), part);
    }
    return true;
}

bool CompoundFile::loadMiniStreamContainer()
{
    // The root's chain is read once and kept until the next open.
    if (m_miniStreamLoaded)
        return true;
    const DirectoryEntry &root = m_directory.first();
    if (!readRegularStream(root.startSector, root.size, &m_miniStream))
        return false;
    m_miniStreamLoaded = true;
    return true;
}

bool CompoundFile::readMiniStream(quint32 start, quint64 size, QByteArray *contents)
{
    if (!loadMiniStreamContainer())
        return false;
    // Only whole mini sectors count, so a partial tail at the end of the mini stream cannot be
    // addressed.
    const quint32 miniSectorCount = quint32(m_miniStream.size() / m_miniSectorSize);
    QList<quint32> chain;
    if (!readChain(m_miniFat, start, miniSectorCount, &chain))
        return false;
    if (quint64(chain.size()) * m_miniSectorSize < size)
        return fail(tr("The workbook file is truncated: a stream ends early."));
    contents->clear();
    contents->reserve(qsizetype(size));
    for (const quint32 sector : std::as_const(chain)) {
        const qsizetype part
            = std::min<qsizetype>(m_miniSectorSize, qsizetype(size) - contents->size());
        if (part <= 0)
            break;
        // Mini sector n starts at n * 64 bytes into the mini stream, with no header block to skip.
        contents->append(m_miniStream.constData() + qsizetype(sector) * m_miniSectorSize, part);
    }
    return true;
}
