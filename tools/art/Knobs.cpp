// The film-strip knobs: frame 1 shows the minimum, the last frame the maximum. A knob sits in the
// upper part of its frame, since the editor prints the value over the lower 18 points.
#include "Art.h"
#include "Palette.h"
#include "Shapes.h"

#include <cmath>

namespace evenlane::art {

namespace {
// The pointer sweeps 270 degrees through the top, from lower left to lower right.
constexpr double kMinAngle = 0.75 * kPi;
constexpr double kSweep = 1.5 * kPi;

// Where the value arc starts: at the minimum, at the maximum (parameters that run up to 0 dB and
// show how far below it they are) or at the centre (trims, which cut or boost).
enum class ArcFrom { kMinimum, kMaximum, kCentre };

struct KnobStyle {
  double mCentreY; // points; the knob is centred horizontally in its frame
  double mArcRadius;
  double mArcWidth;
  double mBodyRadius;
  double mPointerWidth;
  Colour mArc;
  ArcFrom mFrom;
};

constexpr KnobStyle kLarge{18, 15.5, 2.8, 11.2, 1.8, kKnobArcNeutral, ArcFrom::kMinimum};
constexpr KnobStyle kSmall{18, 13.5, 2.4, 9.2, 1.6, kKnobArcNeutral, ArcFrom::kMinimum};
constexpr KnobStyle kTiny{8.5, 7.0, 1.6, 4.6, 1.1, kKnobArcNeutral, ArcFrom::kMinimum};

KnobStyle With(KnobStyle style, const Colour& arc, ArcFrom from) {
  style.mArc = arc;
  style.mFrom = from;
  return style;
}

void Arc(cairo_t* cr, double cx, double cy, double radius, double width, double from, double to) {
  if (to <= from)
    return;
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, radius, from, to);
  cairo_stroke(cr);
}

void DrawBody(cairo_t* cr, const KnobStyle& s, double cx, double cy) {
  const double r = s.mBodyRadius;
  // Soft shadow under the body.
  cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
  cairo_arc(cr, cx, cy + r * 0.12, r * 1.06, 0, 2 * kPi);
  cairo_fill(cr);
  // Lit from above.
  cairo_pattern_t* face = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.45, r * 0.1, cx, cy, r);
  AddStop(face, 0, kKnobBodyLight);
  AddStop(face, 1, kKnobBodyDark);
  cairo_set_source(cr, face);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(face);
  cairo_pattern_t* rim = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
  AddStop(rim, 0, Rgb(0xffffff, 0.28));
  AddStop(rim, 1, Rgb(0xffffff, 0.04));
  cairo_set_source(cr, rim);
  cairo_set_line_width(cr, r * 0.08);
  cairo_arc(cr, cx, cy, r - r * 0.04, 0, 2 * kPi);
  cairo_stroke(cr);
  cairo_pattern_destroy(rim);
}

void DrawPointer(cairo_t* cr, const KnobStyle& s, double cx, double cy, double angle) {
  const double r = s.mBodyRadius;
  SetColour(cr, kKnobPointer);
  cairo_set_line_width(cr, s.mPointerWidth);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, cx + std::cos(angle) * r * 0.3, cy + std::sin(angle) * r * 0.3);
  cairo_line_to(cr, cx + std::cos(angle) * r * 0.82, cy + std::sin(angle) * r * 0.82);
  cairo_stroke(cr);
}

void Draw(cairo_t* cr, const Frame& f, const KnobStyle& s) {
  const double cx = f.mWidth / 2;
  const double cy = s.mCentreY;
  const double angle = kMinAngle + f.Position() * kSweep;
  SetColour(cr, kKnobTrack);
  Arc(cr, cx, cy, s.mArcRadius, s.mArcWidth, kMinAngle, kMinAngle + kSweep);
  SetColour(cr, s.mArc);
  const double centre = kMinAngle + kSweep / 2;
  switch (s.mFrom) {
  case ArcFrom::kMinimum:
    Arc(cr, cx, cy, s.mArcRadius, s.mArcWidth, kMinAngle, angle);
    break;
  case ArcFrom::kMaximum:
    Arc(cr, cx, cy, s.mArcRadius, s.mArcWidth, angle, kMinAngle + kSweep);
    break;
  case ArcFrom::kCentre:
    Arc(cr, cx, cy, s.mArcRadius, s.mArcWidth, std::fmin(angle, centre), std::fmax(angle, centre));
    break;
  }
  DrawBody(cr, s, cx, cy);
  DrawPointer(cr, s, cx, cy, angle);
}
} // namespace

void DrawKnob(cairo_t* cr, const Frame& f) { Draw(cr, f, kLarge); }
void DrawBlueKnob(cairo_t* cr, const Frame& f) { Draw(cr, f, With(kLarge, kKnobArcBlue, ArcFrom::kMinimum)); }
void DrawKnobRev(cairo_t* cr, const Frame& f) { Draw(cr, f, With(kLarge, kKnobArcNeutral, ArcFrom::kMaximum)); }
void DrawKnobRevYellow(cairo_t* cr, const Frame& f) {
  Draw(cr, f, With(kLarge, kKnobArcYellow, ArcFrom::kMaximum));
}
void DrawTrimKnob(cairo_t* cr, const Frame& f) { Draw(cr, f, With(kLarge, kKnobArcNeutral, ArcFrom::kCentre)); }
void DrawSmallKnob(cairo_t* cr, const Frame& f) { Draw(cr, f, kSmall); }
void DrawTinyKnob(cairo_t* cr, const Frame& f) { Draw(cr, f, kTiny); }

} // namespace evenlane::art
