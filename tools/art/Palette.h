#pragma once
// The colours of the editor's art, in one place so that the bitmaps agree with one another.
#include <cairo.h>
#include <cstdint>

namespace evenlane::art {

struct Colour {
  double mR, mG, mB, mA;
};

constexpr Colour Rgb(uint32_t rgb, double alpha = 1.0) {
  return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

inline void SetColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.mR, c.mG, c.mB, c.mA); }

// c times factor: darker below 1, brighter above.
constexpr Colour Scaled(const Colour& c, double factor) { return {c.mR * factor, c.mG * factor, c.mB * factor, c.mA}; }

// Halfway between c and white.
constexpr Colour Paler(const Colour& c) { return {0.5 + c.mR / 2, 0.5 + c.mG / 2, 0.5 + c.mB / 2, c.mA}; }

inline void AddStop(cairo_pattern_t* pattern, double offset, const Colour& c) {
  cairo_pattern_add_color_stop_rgba(pattern, offset, c.mR, c.mG, c.mB, c.mA);
}

// Panel and text
constexpr Colour kPanelTop = Rgb(0x1d2026);
constexpr Colour kPanelBottom = Rgb(0x15171b);
constexpr Colour kSection = Rgb(0x23272e);
constexpr Colour kSectionEdge = Rgb(0x30353d);
constexpr Colour kHeading = Rgb(0xe6e9ee);
constexpr Colour kCaption = Rgb(0xa7afba);
constexpr Colour kRule = Rgb(0x3a4049);
constexpr Colour kScaleText = Rgb(0xc3c9d2);
constexpr Colour kScaleTick = Rgb(0x6c7480);
constexpr Colour kMeterBed = Rgb(0x17191d);
constexpr Colour kTrack = Rgb(0x07080a);
constexpr Colour kZeroLine = Rgb(0x8b939e);

// Meters: boost blue like the MaxGain value text, cut amber, clipper red.
constexpr Colour kBoost = Rgb(0x4f86ff);
constexpr Colour kCut = Rgb(0xffa424);
constexpr Colour kClip = Rgb(0xff3b30);
constexpr Colour kMaxGainTick = Rgb(0xc9dcff);
constexpr Colour kMaxAttnTick = Rgb(0xffe7bf);

// Knobs
constexpr Colour kKnobArcNeutral = Rgb(0xd5dbe3);
constexpr Colour kKnobArcBlue = Rgb(0x5a8dff);
constexpr Colour kKnobArcYellow = Rgb(0xffd21a);
constexpr Colour kKnobTrack = Rgb(0x08090b);
constexpr Colour kKnobBodyLight = Rgb(0x4d535d);
constexpr Colour kKnobBodyDark = Rgb(0x202328);
constexpr Colour kKnobPointer = Rgb(0xf4f6f8);

// Switches: an engaged switch is lit amber, an engaged bypass red.
constexpr Colour kSwitchFace = Rgb(0x2a2e35);
constexpr Colour kSwitchEdge = Rgb(0x454b55);
constexpr Colour kSwitchDim = Rgb(0x5d646e);
constexpr Colour kEngaged = Rgb(0xffb02e);
constexpr Colour kBypassed = Rgb(0xff4236);

} // namespace evenlane::art
