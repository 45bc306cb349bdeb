#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QString>

#include "document/file/posteroptions.h"

class CanvasItem;
class QDataStream;
class QIODevice;
class Scene;

// Writes a scene as a poster file: the stream and format versions, a preview, the program-wide
// options and the scene's contents with every layer and item.
class PosterWriter
{
    Q_DECLARE_TR_FUNCTIONS(PosterWriter)

public:
    static constexpr qint32 formatVersion = 1000001;
    static constexpr int streamVersion = 12; // QDataStream::Qt_4_7, readable by every reader
    static constexpr int previewSize = 512;

    // The options are the program-wide ones the file carries (field 4).
    explicit PosterWriter(Scene *scene, const PosterOptions &options = PosterOptions());

    // Writes to a device opened for writing; false when any write failed.
    bool write(QIODevice *device);
    // Without a preview the file is marked as having none. A copy nobody browses can leave it
    // out: rendering it is most of the cost of writing a poster of many items.
    void setPreviewIncluded(bool included) { m_previewIncluded = included; }
    QString errorString() const { return m_errorString; }

    // The poster rendered in output mode to fit 512 x 512 pixels, keeping its proportions; a
    // null image while the scene has no usable size.
    static QImage preview(Scene *scene);
    // The pixel size of the preview of a poster of that size (longer side 512, rounded half up).
    static QSize previewSizeFor(const QSizeF &posterSize);

private:
    void writePreview(QDataStream &stream) const;
    void writeContents(QDataStream &stream) const;
    void writeItem(QDataStream &stream, CanvasItem *item) const;

    Scene *m_scene;
    PosterOptions m_options;
    bool m_previewIncluded = true;
    QString m_errorString;
};
