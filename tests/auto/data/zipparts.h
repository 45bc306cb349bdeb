#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Builds zip packages in memory from named parts, so that workbook tests are written as XML
// instead of opaque binaries.
struct ZipPart
{
    QString name;
    QByteArray contents;
};

QByteArray zipParts(const QList<ZipPart> &parts);

// A minimal xlsx package: the workbook lists one sheet per worksheet XML body (the part between
// <sheetData> and </sheetData>), named Sheet1, Sheet2, ...; extra parts are added as given and
// replace the generated ones of the same name.
QByteArray xlsxPackage(const QList<QByteArray> &sheetData, const QList<ZipPart> &extraParts = {},
                       const QByteArray &workbookExtra = QByteArray());
