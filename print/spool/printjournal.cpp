/*
 * Builds the journal's JSON lines by string concatenation. quoted(), decimal() and boolean()
 * produce the values, and append() keeps each line in memory and also writes it to the open file,
 * if any. s_current is the one process-wide journal that install() sets and current() returns.
 * crc32Start() and crc32() let a caller build a page checksum band by band, which end() then
 * records.
 */
#include "printjournal.h"

#include <QImage>
#include <QLocale>
#include <QSysInfo>

#include <zlib.h>

PrintJournal *PrintJournal::s_current = nullptr;

namespace {

QString quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

QString decimal(double value)
{
    // The shortest text that reads back as the same double, for example 0.1 gives "0.1" rather
    // than 0.1000000000000000055.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString boolean(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

PrintJournal::PrintJournal() = default;

PrintJournal::~PrintJournal()
{
    // Keeps current() from handing out a journal that no longer exists.
    if (s_current == this)
        s_current = nullptr;
}

PrintJournal *PrintJournal::install(PrintJournal *journal)
{
    PrintJournal *previous = s_current;
    s_current = journal;
    return previous;
}

bool PrintJournal::openFile(const QString &path, QString *errorText)
{
    // Closing first means a failed open leaves no file attached, and the journal keeps recording
    // in memory only. Lines appended before a successful open are not written to the new file.
    m_file.close();
    m_file.setFileName(path);
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return true;
    if (errorText)
        *errorText = m_file.errorString();
    return false;
}

void PrintJournal::append(const QString &line)
{
    m_lines.append(line);
    if (m_file.isOpen()) {
        m_file.write(line.toUtf8() + '\n');
        // Flushing after each line keeps the file up to date with the last event, even while a
        // print is still running.
        m_file.flush();
    }
}

int PrintJournal::job(const Job &job)
{
    // Numbers are per journal and are never reused, even after clear().
    const int number = m_nextJob++;
    const QRectF &s = job.source;
    // Built by concatenation: a printer name may hold '%' signs.
    append(QLatin1String("{\"event\":\"job\",\"job\":") + QString::number(number)
           + QLatin1String(",\"printer\":") + quoted(job.printer) + QLatin1String(",\"driver\":")
           + quoted(job.driver) + QLatin1String(",\"copy\":") + QString::number(job.copy)
           + QLatin1String(",\"strip\":") + QString::number(job.strip)
           + QLatin1String(",\"section\":") + QString::number(job.section)
           + QLatin1String(",\"rotated\":") + boolean(job.rotated) + QLatin1String(",\"source\":[")
           + decimal(s.x()) + QLatin1Char(',') + decimal(s.y()) + QLatin1Char(',')
           + decimal(s.width()) + QLatin1Char(',') + decimal(s.height())
           + QLatin1String("],\"pixelWidth\":") + QString::number(job.pixelWidth)
           + QLatin1String(",\"pixelHeight\":") + QString::number(job.pixelHeight)
           + QLatin1String(",\"cutLine\":") + QString::number(job.cutLine)
           + QLatin1String(",\"paperWidth\":") + QString::number(job.paperWidth)
           + QLatin1String(",\"paperLength\":") + QString::number(job.paperLength)
           + QLatin1String(",\"orientation\":") + QString::number(job.orientation)
           + QLatin1String(",\"more\":") + boolean(job.more) + QLatin1Char('}'));
    return number;
}

void PrintJournal::band(int job, int y, int rows)
{
    append(QLatin1String("{\"event\":\"band\",\"job\":") + QString::number(job)
           + QLatin1String(",\"y\":") + QString::number(y) + QLatin1String(",\"rows\":")
           + QString::number(rows) + QLatin1Char('}'));
}

void PrintJournal::end(int job, bool ok, quint32 pageCrc32)
{
    // The CRC is written as eight lowercase hex digits, zero-padded, so 0x1A2B appears as
    // "00001a2b".
    append(QLatin1String("{\"event\":\"end\",\"job\":") + QString::number(job)
           + QLatin1String(",\"ok\":") + boolean(ok) + QLatin1String(",\"pageCrc32\":\"")
           + QStringLiteral("%1").arg(pageCrc32, 8, 16, QLatin1Char('0')) + QLatin1String("\"}"));
}

void PrintJournal::message(const QString &kind, const QString &title, const QString &text,
                           const QString &answer)
{
    append(QLatin1String("{\"event\":\"message\",\"kind\":") + quoted(kind)
           + QLatin1String(",\"title\":") + quoted(title) + QLatin1String(",\"text\":")
           + quoted(text) + QLatin1String(",\"answer\":") + quoted(answer) + QLatin1Char('}'));
}

quint32 PrintJournal::crc32Start()
{
    // zlib's initial value for a CRC-32, to be passed as `crc` to the first crc32() call.
    return quint32(::crc32(0L, Z_NULL, 0));
}

quint32 PrintJournal::crc32(quint32 crc, const QImage &rows)
{
    const int width = rows.width();
    // RGB32 rows already hold B, G, R, 0xFF in memory on a little-endian machine.
    const bool direct
        = rows.format() == QImage::Format_RGB32 && QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    QByteArray line;
    if (!direct)
        line.resize(width * 4);
    // Each row contributes exactly width × 4 bytes, so row padding never enters the CRC.
    // Continuing the same crc over successive bands gives the same value as one call over the
    // whole page.
    for (int y = 0; y < rows.height(); ++y) {
        const auto *pixels = reinterpret_cast<const quint32 *>(rows.constScanLine(y));
        const unsigned char *bytes = reinterpret_cast<const unsigned char *>(pixels);
        if (!direct) {
            auto *converted = reinterpret_cast<unsigned char *>(line.data());
            for (int x = 0; x < width; ++x) {
                const quint32 pixel = pixels[x];
                // Spells out the byte order the direct path relies on, with alpha forced to 0xFF.
                // For example, the pixel 0xFF102030 gives the bytes 30 20 10 FF.
                converted[4 * x] = pixel & 0xff;
                converted[4 * x + 1] = (pixel >> 8) & 0xff;
                converted[4 * x + 2] = (pixel >> 16) & 0xff;
                converted[4 * x + 3] = 0xff;
            }
            bytes = converted;
        }
        crc = quint32(::crc32(crc, bytes, uInt(width) * 4));
    }
    return crc;
}
