#pragma once
// Writes a drawn bitmap as a PNG file with exactly the channels asked for: Cairo's own writer
// drops the alpha channel of an image that happens to be opaque.
#include "Art.h"

#include <string>

namespace evenlane::art {

// Writes the image surface to path, RGBA for kAlpha and RGB for kOpaque, beside the target first
// and then renamed, so a failure leaves no half-written file. False with the reason in error.
bool WritePng(cairo_surface_t* surface, PixelFormat format, const std::string& path, std::string& error);

} // namespace evenlane::art
