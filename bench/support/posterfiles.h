#pragma once

#include <QString>

#include <memory>

class Scene;

// Posters saved and opened by the benchmarks the way the program does it.
namespace Benchmarking {

// Writes the scene to `path` with the poster writer; false when it could not be written.
bool savePoster(Scene &scene, const QString &path);
// Reads `path` into `scene` with the poster reader; prints the reader's message on failure.
bool openPoster(Scene &scene, const QString &path);
// Reads `path` into a new scene, or answers null.
std::unique_ptr<Scene> openPoster(const QString &path);

} // namespace Benchmarking
