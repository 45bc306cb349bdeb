#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes small compound files for tests: streams under the root storage, streams below 4096
// bytes in the mini stream, version 3 (512-byte sectors) or 4 (4096-byte sectors). Tests that
// need a damaged file build a sound one and then patch it with the helpers below.
class CompoundFileBuilder
{
public:
    explicit CompoundFileBuilder(int majorVersion = 3);

    void addStream(const QString &name, const QByteArray &contents);
    // Free sectors added before the allocation table, to make the table large.
    void setPaddingSectors(int count);
    QByteArray build();

    // Where the last build() put things.
    quint32 streamStartSector(const QString &name) const;
    quint32 directoryStartSector() const { return m_directoryStart; }
    quint32 firstPaddingSector() const { return m_paddingStart; }
    qsizetype directoryEntryOffset(int entry) const;
    qsizetype miniFatEntryOffset(quint32 miniSector) const;
    qsizetype sectorOffset(quint32 sector) const { return qsizetype(sector + 1) * m_sectorSize; }

    void setFatEntry(QByteArray *file, quint32 sector, quint32 value) const;
    static void setUInt32(QByteArray *file, qsizetype offset, quint32 value);

    static constexpr quint32 endOfChain = 0xFFFFFFFE;
    static constexpr quint32 freeSector = 0xFFFFFFFF;

private:
    struct Stream
    {
        QString name;
        QByteArray contents;
        quint32 startSector = 0;
    };

    int m_majorVersion = 3;
    quint32 m_sectorSize = 512;
    int m_paddingSectors = 0;
    QList<Stream> m_streams;
    QList<quint32> m_fatSectors;
    quint32 m_directoryStart = 0;
    quint32 m_paddingStart = 0;
    quint32 m_miniFatStart = 0;
};
