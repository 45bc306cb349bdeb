#pragma once

#include "posteroptions.h"

#include <QString>

class CanvasItem;
class Layer;
class QIODevice;
class Scene;

// Reads a poster file into a new scene. Poster files are outside input: every count and size
// is checked against the bytes that are left, non-finite numbers and unknown records are
// refused, and the options are only handed out, never applied, so a failed read changes nothing
// outside the scene it was given.
class PosterReader
{
public:
    enum class Error { None, CannotRead, UnsupportedStreamVersion, InvalidFormatVersion, Damaged };

    // Makes an empty item of a kind for its type code on a layer, or null for an unknown code.
    using ItemCreator = CanvasItem *(*)(int typeCode, Layer *layer);

    PosterReader(Scene *scene, ItemCreator createItem);

    bool read(QIODevice *device);
    Error error() const { return m_error; }
    // A sentence for the user; for a wrong format version exactly
    // "Invalid poster file version (%1 != %2)".
    QString errorString() const { return m_errorString; }
    // The options the file carries, valid after a successful read.
    PosterOptions options() const { return m_options; }

private:
    Scene *m_scene;
    ItemCreator m_createItem;
    Error m_error = Error::None;
    QString m_errorString;
    PosterOptions m_options;
};
