#pragma once

#include <QFile>
#include <QRectF>
#include <QString>
#include <QStringList>

class QImage;

// A record of what a print did, one JSON object per line: every job with its geometry and
// settings, every band, every job's end with a CRC of the page, and every message box with its
// answer. Kept in memory, and also written to a file when one is opened.
class PrintJournal
{
public:
    struct Job
    {
        QString printer;
        QString driver;
        int copy = 0;
        int strip = 0;
        int section = 0;
        bool rotated = false;
        QRectF source; // millimetres, the poster rectangle the job shows
        int pixelWidth = 0;
        int pixelHeight = 0;
        int cutLine = -1;
        qint32 paperWidth = 0; // tenths of a millimetre, as sent to the device
        qint32 paperLength = 0;
        int orientation = 1;
        bool more = false;
    };

    PrintJournal();
    ~PrintJournal();
    PrintJournal(const PrintJournal &) = delete;
    PrintJournal &operator=(const PrintJournal &) = delete;

    // Writes every following line also to `path`, truncating it.
    bool openFile(const QString &path, QString *errorText);

    // Returns the job's number, counted from 0.
    int job(const Job &job);
    void band(int job, int y, int rows);
    void end(int job, bool ok, quint32 pageCrc32);
    void message(const QString &kind, const QString &title, const QString &text,
                 const QString &answer);

    QStringList lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

    // zlib's CRC-32 continued over the rows of an RGB32 image, each pixel as B, G, R, 0xFF.
    static quint32 crc32(quint32 crc, const QImage &rows);
    static quint32 crc32Start();

    // The journal prints write to, or null; the one installed last wins.
    static PrintJournal *current() { return s_current; }
    // Installs `journal` (not owned); returns the one it replaces.
    static PrintJournal *install(PrintJournal *journal);

private:
    void append(const QString &line);

    QStringList m_lines;
    QFile m_file;
    int m_nextJob = 0;
    static PrintJournal *s_current;
};
