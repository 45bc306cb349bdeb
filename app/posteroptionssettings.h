#pragma once

#include "document/file/posteroptions.h"

// Carries the options a poster file holds between the file and the program's settings.
namespace PosterOptionsSettings {

// The options as the settings hold them, for writing a poster.
PosterOptions current();
// Applies options read from a poster through the settings' setters, so that a change of units
// is announced to the whole program.
void apply(const PosterOptions &options);

} // namespace PosterOptionsSettings
