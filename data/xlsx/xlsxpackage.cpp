/*
 * Wraps a libzip archive opened over a buffer the caller keeps. open() must succeed before
 * contains() or readPart() can find anything, and both look names up ignoring letter case.
 * readPart() streams a part through a fixed buffer and adds every byte to m_totalRead, so the
 * total limit covers all parts read from one package.
 */
#include "xlsxpackage.h"

#include <zip.h>

XlsxPackage::~XlsxPackage()
{
    if (m_archive)
        zip_discard(m_archive);
}

bool XlsxPackage::open(const QByteArray &data)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source
        = zip_source_buffer_create(data.constData(), zip_uint64_t(data.size()), 0, &error);
    if (source)
        m_archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!m_archive) {
        m_errorString = tr("The file is not a valid xlsx package (%1).")
                            .arg(QString::fromUtf8(zip_error_strerror(&error)));
        // When opening fails, no archive took the source, so it is freed here; once opened,
        // zip_discard releases it.
        if (source)
            zip_source_free(source);
    }
    zip_error_fini(&error);
    return m_archive != nullptr;
}

bool XlsxPackage::contains(const QString &partName) const
{
    return m_archive
           && zip_name_locate(m_archive, partName.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
}

bool XlsxPackage::readPart(const QString &partName, QByteArray *contents)
{
    contents->clear();
    const zip_int64_t index
        = m_archive ? zip_name_locate(m_archive, partName.toUtf8().constData(), ZIP_FL_NOCASE) : -1;
    zip_file_t *file = index >= 0 ? zip_fopen_index(m_archive, zip_uint64_t(index), 0) : nullptr;
    if (!file) {
        m_errorString
            = tr("The workbook part \"%1\" is missing or cannot be unpacked.").arg(partName);
        return false;
    }
    // The sizes in the zip directory are not trusted: reading stops at the limits.
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
        if (got < 0) {
            m_errorString = tr("The workbook part \"%1\" is damaged.").arg(partName);
            ok = false;
            break;
        }
        if (got == 0)
            break;
        m_totalRead += got;
        // The limit is tested before appending, so contents never grows past maxPartSize, while a
        // part of exactly maxPartSize bytes still passes.
        if (contents->size() + got > maxPartSize || m_totalRead > maxTotalSize) {
            m_errorString = tr("The workbook part \"%1\" unpacks to more than the allowed size.")
                                .arg(partName);
            ok = false;
            break;
        }
        contents->append(buffer, qsizetype(got));
    }
    zip_fclose(file);
    // A failed part leaves contents empty rather than half read.
    if (!ok)
        contents->clear();
    return ok;
}
