#pragma once

#include "document/file/posteroptions.h"

#include <QByteArray>

class Scene;

// Helpers for tests that compare the bytes of poster files.
namespace PosterFileBytes {

// Where the options (field 4) start: after both versions and the preview, whose PNG is walked
// chunk by chunk. Only for files the tests wrote themselves.
qsizetype optionsOffset(const QByteArray &bytes);

// The scene written as a poster file; a failed write is reported as a warning.
QByteArray written(Scene &scene, const PosterOptions &options = PosterOptions());

} // namespace PosterFileBytes
