#pragma once

#include <QImage>
#include <QString>

class QIODevice;
class Scene;

// Writes a scene as a poster file: the stream and format versions, a preview, the program-wide
// options and the scene's contents with every layer and item.
class PosterWriter
{
public:
    static constexpr qint32 formatVersion = 1000001;
    static constexpr int streamVersion = 12; // QDataStream::Qt_4_7, readable by every reader
    static constexpr int previewSize = 512;

    explicit PosterWriter(Scene *scene);

    // Writes to a device opened for writing; false when any write failed.
    bool write(QIODevice *device);
    QString errorString() const { return m_errorString; }

    // The poster rendered in output mode to fit 512 x 512 pixels, keeping its proportions.
    static QImage preview(Scene *scene);

private:
    Scene *m_scene;
    QString m_errorString;
};
