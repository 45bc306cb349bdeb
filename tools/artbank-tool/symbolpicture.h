#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>

// An SVG drawing read from bytes: its size and a small PNG thumbnail rendered from it.
class SymbolPicture
{
public:
    static constexpr int ThumbnailSize = 64;
    static constexpr qint64 MaximumSvgSize = 2 * 1024 * 1024;

    bool load(const QByteArray &svg);
    QSizeF size() const { return m_size; }
    QByteArray thumbnailPng() const { return m_thumbnail; }
    QString errorString() const { return m_error; }

private:
    QSizeF m_size;
    QByteArray m_thumbnail;
    QString m_error;
};
