// The bar meters and the limit markers. Frame k of 80 stands for the value (k - 1) / 79 of the
// bar's full length; the boost meter grows from its left end (0 dB), the cut and clipper meters
// from their right end, so that the three sections of a row read as one bar from 0 dB outwards.
#include "Art.h"
#include "Palette.h"

#include <algorithm>

namespace evenlane::art {

namespace {
enum class Origin { kLeft, kRight };

constexpr double kTickWidth = 1.5; // points

// The part of the frame between from and to points away from the origin end, full height.
void Span(cairo_t* cr, const Frame& f, Origin origin, double from, double to) {
  const double left = origin == Origin::kLeft ? from : f.mWidth - to;
  cairo_rectangle(cr, left, 0, to - from, f.mHeight);
}

void DrawBar(cairo_t* cr, const Frame& f, Origin origin, const Colour& colour) {
  const double length = f.Position() * f.mWidth;
  if (length <= 0)
    return;
  // A lit top edge and a darker bottom give the flat bar some depth without changing its extent.
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, f.mHeight);
  AddStop(shade, 0.0, Paler(colour));
  AddStop(shade, 0.3, colour);
  AddStop(shade, 1.0, Scaled(colour, 0.7));
  cairo_set_source(cr, shade);
  Span(cr, f, origin, 0, length);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
}

// A thin tick that ends where the bar of the same frame ends, so the bar covers it once it gets there.
void DrawTick(cairo_t* cr, const Frame& f, Origin origin, const Colour& colour) {
  const double end = f.Position() * f.mWidth;
  if (end <= 0)
    return;
  SetColour(cr, colour);
  Span(cr, f, origin, std::max(0.0, end - kTickWidth), end);
  cairo_fill(cr);
}
} // namespace

void DrawGainMeter(cairo_t* cr, const Frame& f) { DrawBar(cr, f, Origin::kLeft, kBoost); }
void DrawAttnMeter(cairo_t* cr, const Frame& f) { DrawBar(cr, f, Origin::kRight, kCut); }
void DrawClipMeter(cairo_t* cr, const Frame& f) { DrawBar(cr, f, Origin::kRight, kClip); }
void DrawMaxGainMarker(cairo_t* cr, const Frame& f) { DrawTick(cr, f, Origin::kLeft, kMaxGainTick); }
void DrawMaxAttnMarker(cairo_t* cr, const Frame& f) { DrawTick(cr, f, Origin::kRight, kMaxAttnTick); }

} // namespace evenlane::art
