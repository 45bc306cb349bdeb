#pragma once

#include <QImage>

// Turns a picture into what a single-ink printer can print: a dithered black bitmap, drawn only
// where the picture is dark enough to pass a threshold; everything lighter is transparent.
namespace TwoColorPicture {

// Transparent parts of the picture count as white paper. The result is an ARGB32 image whose
// pixels are opaque black, opaque white or fully transparent: black where the error-diffusion
// dither sets a dot, white where only the threshold keeps the pixel, transparent elsewhere.
QImage converted(const QImage &picture);

} // namespace TwoColorPicture
