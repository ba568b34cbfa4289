// The background panel and the "1dB" scale overlay. The positions are those of the editor's
// controls: every caption sits above its control, clear of the knobs' value text (the lower 18
// points of a knob's frame and 4 points below it) and of the radio groups, which draw their own
// option texts.
#include "Art.h"
#include "Palette.h"
#include "Shapes.h"
#include "Typeface.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace evenlane::art {

namespace {

// The meter rows: one bar from 205 to 865, 0 dB at 645, 20 dB per 220 points in the "2dB" scale.
constexpr double kMeterLeft = 205, kMeterZero = 645, kMeterRight = 865;
constexpr double kRowTops[] = {171, 200};
constexpr double kClipTops[] = {175.5, 195.5};
constexpr double kBarHeight = 5;
// The strip between the meter rows that holds the scale; the overlay covers exactly this strip.
constexpr double kStripLeft = 196, kStripTop = 182, kStripWidth = 675, kStripHeight = 12;
constexpr double kScaleStep = 55; // points between ticks; a label every second tick

constexpr double kCaptionSize = 9.5;
constexpr double kHeadingSize = 8.5;

struct Box {
  double mLeft, mTop, mRight, mBottom;
};

// Sections of the panel: input and side-chain, the two detector sets, the output, the meters.
constexpr Box kInputSection{4, 3, 232, 108};
constexpr Box kSet1Section{236, 3, 516, 108};
constexpr Box kSet2Section{537, 3, 816, 133};
constexpr Box kOutputSection{827, 3, 968, 153};
constexpr Box kMeterSection{112, 158, 958, 212};

struct Heading {
  const char* mText;
  Box mSection;
};

constexpr Heading kHeadings[] = {
    {"INPUT", kInputSection},
    {"DETECTOR SET 1", kSet1Section},
    {"DETECTOR SET 2", kSet2Section},
    {"OUTPUT", kOutputSection},
};

struct Caption {
  const char* mText;
  double mX; // centre
  double mY; // centre of the capitals
};

constexpr double kSetCaptionY = 19.5; // over the knobs at y 24
constexpr double kSet2Offset = 301;   // set 2's knobs lie 301 points right of set 1's

constexpr Caption kCaptions[] = {
    {"Trim", 37.5, 38},        // Input Trim knob at (11, 44)
    {"SIDECHAIN", 99.5, 40},   // over both side-chain switches
    {"Ext", 82, 53},           // Sidechain switch at (74, 59)
    {"Listen", 117, 53},       // SCMon switch at (109, 59)
    {"Detector", 187, 28},     // Detector options at (152, 34, 222, 50)
    {"Threshold", 266.5, kSetCaptionY},
    {"Ratio", 338.5, kSetCaptionY},
    {"Max Gain", 410.5, kSetCaptionY},
    {"Max Attn", 482.5, kSetCaptionY},
    {"Threshold", 266.5 + kSet2Offset, kSetCaptionY},
    {"Ratio", 338.5 + kSet2Offset, kSetCaptionY},
    {"Max Gain", 410.5 + kSet2Offset, kSetCaptionY},
    {"Max Attn", 482.5 + kSet2Offset, kSetCaptionY},
    {"Link", 568, 105},        // link switches at (552..768, 111), under the set-2 knobs they tie to set 1
    {"Link", 640, 105},
    {"Link", 712, 105},
    {"Link", 784, 105},
    {"Mix", 864.5, 33},        // Output Mix knob at (838, 39)
    {"Trim", 930.5, 33},       // Output Trim knob at (904, 39)
    {"Level", 856.5, 104.5},   // OCL Level knob at (833, 110)
    {"OCL", 888, 104.5},       // OCL switch at (880, 113)
    {"Bypass", 930, 104.5},    // PlugBypass switch at (920, 113)
    {"1dB Scale", 937, 179},   // MeterScale switch at (929, 185)
};

// The SC HPF and Ave2 Rel knobs at (138, 54) and (181, 54) have the Detector options right above
// them, so their captions go under their value text instead.
constexpr Caption kCaptionsBelow[] = {
    {"SC HPF", 161.5, 98},
    {"Ave2 Rel", 204.5, 98},
};

void Fill(cairo_t* cr, const Box& b, const Colour& c) {
  SetColour(cr, c);
  cairo_rectangle(cr, b.mLeft, b.mTop, b.mRight - b.mLeft, b.mBottom - b.mTop);
  cairo_fill(cr);
}

void DrawSection(cairo_t* cr, const Box& b, const Colour& fill) {
  RoundedRect(cr, b.mLeft, b.mTop, b.mRight - b.mLeft, b.mBottom - b.mTop, 5);
  SetColour(cr, fill);
  cairo_fill_preserve(cr);
  SetColour(cr, kSectionEdge);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

void DrawMeterBed(cairo_t* cr) {
  for (double top : kRowTops)
    Fill(cr, {kMeterLeft, top, kMeterRight, top + kBarHeight}, kTrack);
  for (double top : kClipTops)
    Fill(cr, {425, top, kMeterZero, top + kBarHeight}, kTrack);
  // 0 dB, where the bars start, above and below the scale strip.
  SetColour(cr, kZeroLine);
  cairo_set_line_width(cr, 0.8);
  cairo_move_to(cr, kMeterZero, 166);
  cairo_line_to(cr, kMeterZero, kStripTop);
  cairo_move_to(cr, kMeterZero, kStripTop + kStripHeight);
  cairo_line_to(cr, kMeterZero, 210);
  cairo_stroke(cr);
  // Ticks along the top edge of the strip, longer where a label sits under them.
  SetColour(cr, kScaleTick);
  cairo_set_line_width(cr, 0.8);
  for (int i = 0; kMeterLeft + i * kScaleStep <= kMeterRight; ++i) {
    const double x = kMeterLeft + i * kScaleStep;
    cairo_move_to(cr, x, kStripTop);
    cairo_line_to(cr, x, kStripTop + (i % 2 == 0 ? 2.2 : 1.4));
  }
  cairo_stroke(cr);
}

// Everything but the texts. The overlay draws it too, so that it matches the background exactly.
void DrawBase(cairo_t* cr) {
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, 223);
  AddStop(shade, 0, kPanelTop);
  AddStop(shade, 1, kPanelBottom);
  cairo_set_source(cr, shade);
  cairo_paint(cr);
  cairo_pattern_destroy(shade);
  for (const Box& b : {kInputSection, kSet1Section, kSet2Section, kOutputSection})
    DrawSection(cr, b, kSection);
  DrawSection(cr, kMeterSection, kMeterBed);
  DrawMeterBed(cr);
}

// Labels every second tick: first + step × i dB. The end labels are pulled inside the strip so that
// the overlay covers them whole.
void DrawScaleLabels(cairo_t* cr, const Typeface& font, int first, int step) {
  SetColour(cr, kScaleText);
  const double size = 8;
  for (int i = 0; kMeterLeft + 2 * i * kScaleStep <= kMeterRight; ++i) {
    const int dB = first + step * i;
    char text[16];
    // A true minus sign: as wide as the plus, so the labels stay centred on their ticks.
    std::snprintf(text, sizeof text, "%s%d", dB < 0 ? "\u2212" : dB > 0 ? "+" : "", std::abs(dB));
    const double half = TextWidth(cr, font, text, size) / 2;
    const double x = std::clamp(kMeterLeft + 2 * i * kScaleStep, kStripLeft + half + 1,
                                kStripLeft + kStripWidth - half - 1);
    DrawText(cr, font, text, size, x, kStripTop + 6.8, Align::kCentre);
  }
}

void DrawHeading(cairo_t* cr, const Typeface& font, const Heading& h) {
  const double x = h.mSection.mLeft + 7, y = h.mSection.mTop + 5;
  SetColour(cr, kHeading);
  DrawText(cr, font, h.mText, kHeadingSize, x, y, Align::kLeft);
  SetColour(cr, kRule);
  cairo_set_line_width(cr, 0.8);
  cairo_move_to(cr, x + TextWidth(cr, font, h.mText, kHeadingSize) + 5, y);
  cairo_line_to(cr, h.mSection.mRight - 7, y);
  cairo_stroke(cr);
}

// A small triangle pointing away from 0 dB: direction -1 to the left, +1 to the right.
void DrawArrow(cairo_t* cr, double x, double y, int direction) {
  cairo_move_to(cr, x, y - 2.2);
  cairo_line_to(cr, x + direction * 3.2, y);
  cairo_line_to(cr, x, y + 2.2);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void DrawMeterLabels(cairo_t* cr, const Typeface& font) {
  SetColour(cr, kCaption);
  DrawText(cr, font, "SET 1", kCaptionSize, 198, kRowTops[0] + kBarHeight / 2, Align::kRight);
  DrawText(cr, font, "SET 2", kCaptionSize, 198, kRowTops[1] + kBarHeight / 2, Align::kRight);
  SetColour(cr, kClip);
  DrawText(cr, font, "CLIP L/R", kCaptionSize, 186, kStripTop + kStripHeight / 2, Align::kRight);
  // Which way the bars grow from 0 dB.
  const double y = 164;
  SetColour(cr, kCut);
  DrawText(cr, font, "CUT", kCaptionSize, kMeterZero - 10, y, Align::kRight);
  DrawArrow(cr, kMeterZero - 12 - TextWidth(cr, font, "CUT", kCaptionSize), y, -1);
  SetColour(cr, kBoost);
  DrawText(cr, font, "BOOST", kCaptionSize, kMeterZero + 10, y, Align::kLeft);
  DrawArrow(cr, kMeterZero + 12 + TextWidth(cr, font, "BOOST", kCaptionSize), y, 1);
}
} // namespace

void DrawBackground(cairo_t* cr, const Frame& f) {
  DrawBase(cr);
  for (const Heading& h : kHeadings)
    DrawHeading(cr, f.mFont, h);
  SetColour(cr, kCaption);
  for (const Caption& c : kCaptions)
    DrawText(cr, f.mFont, c.mText, kCaptionSize, c.mX, c.mY, Align::kCentre);
  for (const Caption& c : kCaptionsBelow)
    DrawText(cr, f.mFont, c.mText, kCaptionSize, c.mX, c.mY, Align::kCentre);
  DrawText(cr, f.mFont, "Mode", kCaptionSize, 193, 120, Align::kRight); // Mode options at (198, 112, 520, 128)
  DrawMeterLabels(cr, f.mFont);
  SetColour(cr, kHeading);
  DrawText(cr, f.mFont, "EVENLANE", 15, 14, 185, Align::kLeft);
  DrawScaleLabels(cr, f.mFont, -40, 10); // the "2dB" scale: -40 to +20 dB
}

// The "1dB" scale: the strip of the background again, labelled -20 to +10 dB.
void DrawScaleOverlay(cairo_t* cr, const Frame& f) {
  cairo_translate(cr, -kStripLeft, -kStripTop);
  DrawBase(cr);
  DrawScaleLabels(cr, f.mFont, -20, 5);
}

} // namespace evenlane::art
