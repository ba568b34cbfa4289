// The two-frame switches: frame 1 is the parameter's first value (off, independent, processing),
// frame 2 its second (on, linked, bypassed). An engaged switch lights up.
#include "Art.h"
#include "Palette.h"
#include "Shapes.h"

#include <initializer_list>

namespace evenlane::art {

namespace {

// The raised face every switch has, inset by half a point from its frame.
void DrawFace(cairo_t* cr, const Frame& f, double radius) {
  RoundedRect(cr, 0.5, 0.5, f.mWidth - 1, f.mHeight - 1, radius);
  cairo_pattern_t* face = cairo_pattern_create_linear(0, 0, 0, f.mHeight);
  AddStop(face, 0, Scaled(kSwitchFace, 1.25));
  AddStop(face, 1, Scaled(kSwitchFace, 0.8));
  cairo_set_source(cr, face);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(face);
  SetColour(cr, kSwitchEdge);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

// A round lamp in the middle of the frame: dark when off, glowing in colour when on.
void DrawLamp(cairo_t* cr, const Frame& f, double radius, const Colour& lit) {
  const double cx = f.mWidth / 2, cy = f.mHeight / 2;
  if (f.mIndex == 0) {
    cairo_set_source_rgb(cr, 0.07, 0.075, 0.085);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_fill(cr);
    return;
  }
  cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, radius * 0.6, cx, cy, radius * 1.9);
  AddStop(glow, 0, {lit.mR, lit.mG, lit.mB, 0.55});
  AddStop(glow, 1, {lit.mR, lit.mG, lit.mB, 0});
  cairo_set_source(cr, glow);
  cairo_arc(cr, cx, cy, radius * 1.9, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  cairo_pattern_t* lamp = cairo_pattern_create_radial(cx - radius * 0.3, cy - radius * 0.3, 0, cx, cy, radius);
  AddStop(lamp, 0, Rgb(0xfff7e6));
  AddStop(lamp, 0.45, lit);
  AddStop(lamp, 1, Scaled(lit, 0.75));
  cairo_set_source(cr, lamp);
  cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(lamp);
}

// One chain link: a stadium outline centred on (cx, cy).
void DrawLink(cairo_t* cr, double cx, double cy, double width, double height) {
  const double r = height / 2;
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx + width / 2 - r, cy, r, -kPi / 2, kPi / 2);
  cairo_arc(cr, cx - width / 2 + r, cy, r, kPi / 2, 1.5 * kPi);
  cairo_close_path(cr);
  cairo_stroke(cr);
}
} // namespace

void DrawSmallButton(cairo_t* cr, const Frame& f) {
  DrawFace(cr, f, 3);
  DrawLamp(cr, f, 3.6, kEngaged);
}

void DrawBypassButton(cairo_t* cr, const Frame& f) {
  DrawFace(cr, f, 4);
  DrawLamp(cr, f, 4.8, kBypassed);
}

// Independent: two chain links apart with a break between them; linked: the links closed into a chain.
void DrawLinkButton(cairo_t* cr, const Frame& f) {
  DrawFace(cr, f, f.mHeight / 2 - 0.5);
  const double cy = f.mHeight / 2;
  cairo_set_line_width(cr, 1.7);
  if (f.mIndex == 0) {
    SetColour(cr, kSwitchDim);
    DrawLink(cr, 9, cy, 9, 6);
    DrawLink(cr, 23, cy, 9, 6);
    // Short strokes fanning out of the gap where the chain is broken.
    cairo_set_line_width(cr, 0.9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double side : {-1.0, 1.0})
      for (double dx : {-1.0, 1.0}) {
        cairo_move_to(cr, 16 + dx * 0.9, cy + side * 2.6);
        cairo_line_to(cr, 16 + dx * 2.0, cy + side * 4.6);
      }
    cairo_stroke(cr);
    return;
  }
  SetColour(cr, kEngaged);
  DrawLink(cr, 12.5, cy, 12, 6);
  DrawLink(cr, 19.5, cy, 12, 6);
}

} // namespace evenlane::art
