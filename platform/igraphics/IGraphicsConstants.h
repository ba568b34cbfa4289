#pragma once
// Header constants of the graphics layer. Every compilation unit carries its own copy; the default
// font and text size are settings of the plug-in's build (its config.h, read here by every unit
// that draws, the framework's own included), from which the default text styles follow.

#include "IGraphicsStructs.h"
#include "config.h"

#ifndef DEFAULT_FONT
  #error "the build must define DEFAULT_FONT (the plug-in's config.h)"
#endif
#ifndef DEFAULT_TEXT_SIZE
  #error "the build must define DEFAULT_TEXT_SIZE (the plug-in's config.h)"
#endif

namespace iplug
{
namespace igraphics
{

constexpr int kNoTag = -1;
constexpr int kNoParameter = -1;

// Opacity of a disabled control.
constexpr float GRAYED_ALPHA = 0.25f;
// A knob's drag travel, in multiples of its height, to sweep its range.
constexpr double DEFAULT_GEARING = 4.0;
// Pixels per point of the stored bitmap resources: the images are made at double resolution.
constexpr float BITMAP_RESOURCE_SCALE = 2.0f;
// Two clicks this close in time and place make a double click.
constexpr int DOUBLE_CLICK_MS = 400;
constexpr float DOUBLE_CLICK_DISTANCE = 4.0f;
// Draw scales a context accepts unless told otherwise.
constexpr float DEFAULT_MIN_DRAW_SCALE = 0.1f;
constexpr float DEFAULT_MAX_DRAW_SCALE = 10.0f;

constexpr IColor COLOR_TRANSPARENT(0, 0, 0, 0);
constexpr IColor COLOR_TRANSLUCENT(10, 0, 0, 0);
constexpr IColor COLOR_BLACK(255, 0, 0, 0);
constexpr IColor COLOR_GRAY(255, 127, 127, 127);
constexpr IColor COLOR_LIGHT_GRAY(255, 240, 240, 240);
constexpr IColor COLOR_MID_GRAY(255, 200, 200, 200);
constexpr IColor COLOR_DARK_GRAY(255, 70, 70, 70);
constexpr IColor COLOR_WHITE(255, 255, 255, 255);
constexpr IColor COLOR_RED(255, 255, 0, 0);
constexpr IColor COLOR_GREEN(255, 0, 255, 0);
constexpr IColor COLOR_BLUE(255, 0, 0, 255);
constexpr IColor COLOR_YELLOW(255, 255, 255, 0);
constexpr IColor COLOR_ORANGE(255, 255, 127, 0);

constexpr IColor DEFAULT_BGCOLOR = COLOR_TRANSPARENT;
constexpr IColor DEFAULT_FGCOLOR = COLOR_MID_GRAY;
constexpr IColor DEFAULT_PRCOLOR = COLOR_LIGHT_GRAY;
constexpr IColor DEFAULT_FRCOLOR = COLOR_DARK_GRAY;
constexpr IColor DEFAULT_HLCOLOR = COLOR_TRANSLUCENT;
constexpr IColor DEFAULT_SHCOLOR(60, 0, 0, 0);
constexpr IColor DEFAULT_X1COLOR = COLOR_RED;
constexpr IColor DEFAULT_X2COLOR = COLOR_GREEN;
constexpr IColor DEFAULT_X3COLOR = COLOR_BLUE;

constexpr IColor DEFAULT_TEXT_FGCOLOR = COLOR_BLACK;
constexpr IColor DEFAULT_TEXTENTRY_BGCOLOR = COLOR_WHITE;
constexpr IColor DEFAULT_TEXTENTRY_FGCOLOR = COLOR_BLACK;

constexpr bool DEFAULT_HIDE_CURSOR = true;
constexpr bool DEFAULT_SHOW_LABEL = true;
constexpr bool DEFAULT_SHOW_VALUE = true;
constexpr bool DEFAULT_DRAW_FRAME = true;
constexpr bool DEFAULT_DRAW_SHADOWS = true;
constexpr bool DEFAULT_EMBOSS = false;
constexpr float DEFAULT_ROUNDNESS = 0.0f;
constexpr float DEFAULT_FRAME_THICKNESS = 1.0f;
constexpr float DEFAULT_SHADOW_OFFSET = 3.0f;
constexpr float DEFAULT_WIDGET_FRAC = 1.0f;
constexpr float DEFAULT_WIDGET_ANGLE = 0.0f;

constexpr IText DEFAULT_TEXT(DEFAULT_TEXT_SIZE, DEFAULT_TEXT_FGCOLOR, DEFAULT_FONT, EAlign::Center, EVAlign::Middle, 0.0f,
                             DEFAULT_TEXTENTRY_BGCOLOR, DEFAULT_TEXTENTRY_FGCOLOR);
constexpr IText DEFAULT_LABEL_TEXT(DEFAULT_TEXT_SIZE + 5, DEFAULT_TEXT_FGCOLOR, DEFAULT_FONT, EAlign::Center,
                                   EVAlign::Top, 0.0f, DEFAULT_TEXTENTRY_BGCOLOR, DEFAULT_TEXTENTRY_FGCOLOR);
constexpr IText DEFAULT_VALUE_TEXT(DEFAULT_TEXT_SIZE, DEFAULT_TEXT_FGCOLOR, DEFAULT_FONT, EAlign::Center,
                                   EVAlign::Bottom, 0.0f, DEFAULT_TEXTENTRY_BGCOLOR, DEFAULT_TEXTENTRY_FGCOLOR);

constexpr IVColorSpec DEFAULT_COLOR_SPEC{{DEFAULT_BGCOLOR, DEFAULT_FGCOLOR, DEFAULT_PRCOLOR, DEFAULT_FRCOLOR,
                                          DEFAULT_HLCOLOR, DEFAULT_SHCOLOR, DEFAULT_X1COLOR, DEFAULT_X2COLOR,
                                          DEFAULT_X3COLOR}};

constexpr IVStyle DEFAULT_STYLE{DEFAULT_HIDE_CURSOR, DEFAULT_SHOW_LABEL,   DEFAULT_SHOW_VALUE,  DEFAULT_DRAW_FRAME,
                                DEFAULT_DRAW_SHADOWS, DEFAULT_EMBOSS,     DEFAULT_ROUNDNESS,   DEFAULT_FRAME_THICKNESS,
                                DEFAULT_SHADOW_OFFSET, DEFAULT_WIDGET_FRAC, DEFAULT_WIDGET_ANGLE, DEFAULT_COLOR_SPEC,
                                DEFAULT_LABEL_TEXT,   DEFAULT_VALUE_TEXT};

} // namespace igraphics
} // namespace iplug
