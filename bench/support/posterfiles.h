#pragma once

#include <QString>

#include <memory>

class Scene;

// Posters saved, opened and rendered by the benchmarks the way the program does it.
namespace Benchmarking {

// Writes the scene to `path` with the poster writer; false when it could not be written.
bool savePoster(Scene &scene, const QString &path);
// Reads `path` into `scene` with the poster reader; prints the reader's message on failure.
bool openPoster(Scene &scene, const QString &path);
// Reads `path` into a new scene, or answers null.
std::unique_ptr<Scene> openPoster(const QString &path);

// Renders the poster as the print pipeline does: in sections of at most `sectionLength` mm, one
// 32-bit image each at `dotsPerMillimetre`, one after another. Answers the number of sections.
int renderInSections(Scene &scene, double sectionLength, double dotsPerMillimetre);

// The figures every poster benchmark prints: the median time of saving `poster` to `path`, of
// opening it again (which must give back every item), of saving the opened poster, and of
// rendering it at 300 dpi in sections of `sectionLength` mm, each with the peak memory. Answers
// the process exit status: 0, or 1 when a step failed. `poster` is released after saving.
int measureRoundTrip(std::unique_ptr<Scene> poster, const QString &path, int runs,
                     double sectionLength);

} // namespace Benchmarking
