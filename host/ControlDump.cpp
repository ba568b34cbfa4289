/*
 * Builds the JSON for the editor's controls by hand. Number, String, Rect and Bool each write one
 * kind of JSON value. Control combines them into one object per control, and ControlsJSON wraps
 * those objects with the editor's size, scale and resizer rectangle.
 */
#include "ControlDump.h"

#include <cmath>
#include <cstdio>

namespace evenlane::host {

namespace {

using iplug::igraphics::IControlInfo;

std::string Number(double value) {
  if (std::isnan(value))
    return "\"nan\"";
  if (std::isinf(value))
    return value > 0 ? "\"inf\"" : "\"-inf\"";
  char text[32];
  // %.17g gives enough digits to read back the same double: 0.1 is written 0.10000000000000001.
  std::snprintf(text, sizeof(text), "%.17g", value);
  return text;
}

std::string String(const char* text) {
  std::string out = "\"";
  for (const char* p = text; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string Rect(const float rect[4]) {
  return "[" + Number(rect[0]) + ", " + Number(rect[1]) + ", " + Number(rect[2]) + ", " + Number(rect[3]) + "]";
}

const char* Bool(bool value) { return value ? "true" : "false"; }

std::string Control(int index, const IControlInfo& info) {
  // param is null when the control has no parameter (paramIdx below 0). frames and frame are
  // written only for controls with frames, text only for knobs, and options and selected only when
  // there are options. An option slot that is not present is written as null.
  std::string json = "{\"index\": " + std::to_string(index) + ", \"class\": " + String(info.className) +
                     ", \"rect\": " + Rect(info.rect) + ", \"tag\": " + std::to_string(info.tag) +
                     ", \"param\": " + (info.paramIdx >= 0 ? String(info.paramName) : "null") +
                     ", \"value\": " + Number(info.value);
  if (info.frames > 0)
    json += ", \"frames\": " + std::to_string(info.frames) + ", \"frame\": " + std::to_string(info.frame);
  json += std::string(", \"disabled\": ") + Bool(info.disabled) + ", \"hidden\": " + Bool(info.hidden) +
          ", \"blend\": " + Number(info.blend);
  if (info.isKnob)
    json += ", \"text\": " + String(info.text);
  if (info.nOptions > 0) {
    json += ", \"options\": [";
    for (int i = 0; i < info.nOptions; ++i)
      json += (i ? ", " : "") + (info.optionPresent[i] ? String(info.options[i]) : std::string("null"));
    json += "], \"selected\": " + std::to_string(info.selected);
  }
  return json + "}";
}

} // namespace

std::string ControlsJSON(iplug::igraphics::IGraphicsProbe& probe) {
  float resizer[4];
  probe.GetResizerRect(resizer);
  std::string json = "{\"width\": " + std::to_string(probe.Width()) + ", \"height\": " +
                     std::to_string(probe.Height()) + ", \"scale\": " + Number(probe.PixelsPerPoint()) +
                     ",\n \"resizer\": {\"rect\": " + Rect(resizer) + "},\n \"controls\": [";
  IControlInfo info;
  for (int i = 0; i < probe.NControls(); ++i) {
    // Indices are the probe's own, so a control it cannot describe leaves a gap instead of
    // renumbering the rest.
    if (probe.GetControlInfo(i, info))
      json += std::string(i ? ",\n  " : "\n  ") + Control(i, info);
  }
  return json + "\n ]}\n";
}

} // namespace evenlane::host
