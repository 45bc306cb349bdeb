#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

struct zip;

// The zip package of an xlsx file, opened from bytes in memory. Parts are read with limits on
// their unpacked size, so a small damaged or hostile file cannot unpack into gigabytes.
class XlsxPackage
{
    Q_DECLARE_TR_FUNCTIONS(XlsxReader)

public:
    // Largest unpacked size of one part and of all parts read together.
    static constexpr qint64 maxPartSize = 128 * 1024 * 1024;
    static constexpr qint64 maxTotalSize = 512 * 1024 * 1024;

    XlsxPackage() = default;
    ~XlsxPackage();
    XlsxPackage(const XlsxPackage &) = delete;
    XlsxPackage &operator=(const XlsxPackage &) = delete;

    // The package keeps a reference to data, which must outlive it.
    bool open(const QByteArray &data);
    bool contains(const QString &partName) const;
    // Reads a part by its name inside the package (no leading slash; case is ignored).
    bool readPart(const QString &partName, QByteArray *contents);
    QString errorString() const { return m_errorString; }

private:
    zip *m_archive = nullptr;
    qint64 m_totalRead = 0;
    QString m_errorString;
};
