/*
 * Builds zip archives entirely in memory with libzip and, on top of that, minimal xlsx packages
 * whose parts are plain XML. xlsxPackage turns each sheet body into a worksheet part and writes
 * the workbook and its relationships listing them as Sheet1, Sheet2 and so on. It then lets the
 * caller's parts replace or add to these, and hands the whole list to zipParts, which returns the
 * archive bytes.
 */
#include "zipparts.h"

#include <zip.h>

QByteArray zipParts(const QList<ZipPart> &parts)
{
    zip_error_t error;
    zip_error_init(&error);
    // The archive is written into this growable buffer source; the extra reference from
    // zip_source_keep lets it outlive zip_close, which would otherwise free it along with the
    // archive.
    zip_source_t *output = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(output);
    zip_t *archive = zip_open_from_source(output, ZIP_TRUNCATE, &error);
    for (const ZipPart &part : parts) {
        // The buffer is only referenced and not freed by libzip, so each part's contents must stay
        // alive until zip_close, when the data is actually read; the parts list outlives that
        // call.
        zip_source_t *source = zip_source_buffer(archive, part.contents.constData(),
                                                 zip_uint64_t(part.contents.size()), 0);
        const zip_int64_t index
            = zip_file_add(archive, part.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        // Large parts are only there to be large; the fastest deflate keeps tests quick.
        if (index >= 0 && part.contents.size() > 1024 * 1024)
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    }
    zip_close(archive);

    QByteArray bytes;
    // Reads the finished archive back: seeking to the end gives its size, which sizes the array
    // before rewinding and reading everything in one call.
    zip_source_open(output);
    zip_source_seek(output, 0, SEEK_END);
    bytes.resize(qsizetype(zip_source_tell(output)));
    zip_source_seek(output, 0, SEEK_SET);
    zip_source_read(output, bytes.data(), zip_uint64_t(bytes.size()));
    zip_source_close(output);
    zip_source_free(output);
    zip_error_fini(&error);
    return bytes;
}

QByteArray xlsxPackage(const QList<QByteArray> &sheetData, const QList<ZipPart> &extraParts,
                       const QByteArray &workbookExtra)
{
    const QByteArray main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                            "relationships\"";
    const QByteArray relationshipType
        = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    QByteArray sheets;
    QByteArray relationships;
    QList<ZipPart> parts;
    for (qsizetype i = 0; i < sheetData.size(); ++i) {
        const QByteArray number = QByteArray::number(i + 1);
        sheets += "<sheet name=\"Sheet" + number + "\" sheetId=\"" + number + "\" r:id=\"rId"
                  + number + "\"/>";
        relationships += "<Relationship Id=\"rId" + number + "\" Type=\"" + relationshipType
                         + "worksheet\" Target=\"worksheets/sheet" + number + ".xml\"/>";
        parts.append(
            {QString::fromLatin1("xl/worksheets/sheet" + number + ".xml"),
             "<worksheet " + main + "><sheetData>" + sheetData.at(i) + "</sheetData></worksheet>"});
    }
    relationships += "<Relationship Id=\"rIdS\" Type=\"" + relationshipType
                     + "sharedStrings\" Target=\"sharedStrings.xml\"/>";
    relationships += "<Relationship Id=\"rIdT\" Type=\"" + relationshipType
                     + "styles\" Target=\"styles.xml\"/>";
    parts.append({"xl/workbook.xml", "<workbook " + main + ">" + workbookExtra + "<sheets>" + sheets
                                         + "</sheets></workbook>"});
    parts.append({"xl/_rels/workbook.xml.rels",
                  "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                  "relationships\">"
                      + relationships + "</Relationships>"});
    // Removing first and then appending means an extra part named like a generated one, for
    // example xl/workbook.xml, replaces it, and a later extra of the same name replaces an earlier
    // one.
    for (const ZipPart &extra : extraParts) {
        parts.removeIf([&](const ZipPart &part) { return part.name == extra.name; });
        parts.append(extra);
    }
    return zipParts(parts);
}
