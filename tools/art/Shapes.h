#pragma once
// Path shapes that several bitmaps use.
#include <cairo.h>

namespace evenlane::art {

constexpr double kPi = 3.14159265358979323846;

// Adds a closed rectangle with rounded corners of radius r to the current path.
void RoundedRect(cairo_t* cr, double x, double y, double width, double height, double r);

} // namespace evenlane::art
