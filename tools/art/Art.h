#pragma once
// What the drawing functions of the editor's bitmaps share: the frame they draw and the table of
// bitmaps (Bitmaps.def).
#include <cairo.h>

namespace evenlane::art {

class Typeface;

enum class PixelFormat { kAlpha, kOpaque };

// One frame of a bitmap. The drawing function gets a context in points, with the frame's top-left
// corner at the origin and clipped to the frame.
struct Frame {
  int mIndex;     // 0 for the first frame
  int mCount;     // frames in the bitmap
  double mWidth;  // points
  double mHeight; // points
  const Typeface& mFont;

  // 0 for the first frame, 1 for the last.
  double Position() const { return mCount > 1 ? double(mIndex) / (mCount - 1) : 0.0; }
};

using DrawFunction = void (*)(cairo_t*, const Frame&);

#define EVENLANE_BITMAP(file, frames, width, height, format, draw) void draw(cairo_t*, const Frame&);
#include "Bitmaps.def"
#undef EVENLANE_BITMAP

} // namespace evenlane::art
