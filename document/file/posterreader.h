#pragma once

#include "document/file/posteroptions.h"

#include <QCoreApplication>
#include <QString>

class CanvasItem;
class Layer;
class QDataStream;
class QIODevice;
class Scene;

// Reads a poster file into a new scene. Poster files are outside input: every count and size
// is checked against the bytes that are left, non-finite numbers and unknown records are
// refused, and the options are only handed out, never applied, so a failed read changes nothing
// outside the scene it was given. The whole file is read before the scene is touched, so a
// failed read leaves the scene as it was.
class PosterReader
{
    Q_DECLARE_TR_FUNCTIONS(PosterReader)

public:
    enum class Error { None, CannotRead, UnsupportedStreamVersion, InvalidFormatVersion, Damaged };

    // Makes an empty item of a kind for its type code on a layer, or null for an unknown code.
    using ItemCreator = CanvasItem *(*)(int typeCode, Layer *layer);

    // Poster sides and margins from this length on are taken for damage.
    static constexpr double maximumLength = 100000.0;

    PosterReader(Scene *scene, ItemCreator createItem);

    // Reads from a device opened for reading that holds the whole poster (a file or a buffer):
    // lengths are checked against the bytes the device says are left.
    bool read(QIODevice *device);
    Error error() const { return m_error; }
    // A sentence for the user; for a wrong format version exactly
    // "Invalid poster file version (%1 != %2)".
    QString errorString() const { return m_errorString; }
    // The options the file carries, valid after a successful read.
    PosterOptions options() const { return m_options; }

private:
    struct Contents;

    bool readHeader(QDataStream &stream);
    bool readContents(QDataStream &stream, Contents &contents);
    bool readGeometry(QDataStream &stream, Contents &contents);
    bool readLayer(QDataStream &stream, Contents &contents);
    bool readItem(QDataStream &stream, int typeCode, Contents &contents);
    void apply(Contents &contents);
    bool fail(Error error, const QString &message);
    bool damaged(const QString &detail);

    Scene *m_scene;
    ItemCreator m_createItem;
    qint32 m_formatVersion = 0;
    Error m_error = Error::None;
    QString m_errorString;
    PosterOptions m_options;
};
