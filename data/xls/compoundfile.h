#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

// A read-only view of a compound file (the container of Excel 97-2003 workbooks): sectors
// chained through the allocation table, a directory tree of storages and streams, and small
// streams kept in a mini stream. The bytes are outside input: every chain is checked for loops
// and for sectors beyond the end of the file, and no stream is larger than the file holds.
class CompoundFile
{
    Q_DECLARE_TR_FUNCTIONS(CompoundFile)

public:
    explicit CompoundFile(const QByteArray &bytes);

    // Reads the header, the allocation tables and the directory. False on damage, with
    // errorString() saying what is wrong.
    bool open();
    QString errorString() const;

    // Whether the root storage holds a stream of this name (letter case ignored).
    bool hasStream(const QString &name) const;
    // Reads a stream of the root storage into contents. False when there is no such stream or
    // its sectors are damaged.
    bool readStream(const QString &name, QByteArray *contents);

private:
    struct DirectoryEntry
    {
        QString name;
        quint8 type = 0;
        quint32 leftSibling = 0;
        quint32 rightSibling = 0;
        quint32 child = 0;
        quint32 startSector = 0;
        quint64 size = 0;
    };

    bool readHeader();
    bool readAllocationTable();
    bool readFatSectorLocations(QList<quint32> *locations);
    bool readMiniAllocationTable();
    bool readDirectory();
    bool collectRootStreams();
    bool readChain(const QList<quint32> &table, quint32 start, quint32 limit,
                   QList<quint32> *chain);
    bool readRegularStream(quint32 start, quint64 size, QByteArray *contents);
    bool readMiniStream(quint32 start, quint64 size, QByteArray *contents);
    bool loadMiniStreamContainer();
    const char *sectorData(quint32 sector) const;
    quint32 sectorCount() const;
    bool fail(const QString &message);

    QByteArray m_bytes;
    QString m_errorString;
    int m_sectorShift = 9;
    quint32 m_sectorSize = 512;
    quint32 m_miniSectorSize = 64;
    quint32 m_miniStreamCutoff = 4096;
    quint32 m_fatSectorCount = 0;
    quint32 m_firstDirectorySector = 0;
    quint32 m_firstMiniFatSector = 0;
    quint32 m_miniFatSectorCount = 0;
    quint32 m_firstDifatSector = 0;
    quint32 m_difatSectorCount = 0;
    QList<quint32> m_fat;
    QList<quint32> m_miniFat;
    QList<DirectoryEntry> m_directory;
    QList<int> m_rootStreams; // indexes into m_directory
    QByteArray m_miniStream;
    bool m_miniStreamLoaded = false;
};
