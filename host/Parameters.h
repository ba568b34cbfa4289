#pragma once
// The plug-in's parameters as the host describes them, and the lookup of names and values
// typed by the user: plain values in the parameter's units, or the text of a list item.

#include "Status.h"

#include "pluginterfaces/vst/vsttypes.h"

#include <string>
#include <vector>

namespace evenlane::host {

struct ParameterDescription {
  Steinberg::Vst::ParamID id = 0;
  std::string title;
  std::string units;
  Steinberg::int32 stepCount = 0; // 0: continuous
  Steinberg::int32 flags = 0;
  double minPlain = 0.0;
  double maxPlain = 1.0;
  double defaultNormalized = 0.0;
  double defaultPlain = 0.0;
  std::string defaultText;
  std::vector<std::string> valueTexts; // item texts of a list parameter, item 0 first

  bool IsList() const;
  bool IsProgramChange() const;
};

// By exact title, else by title ignoring case and blanks; null when nothing matches.
const ParameterDescription* FindParameter(const std::vector<ParameterDescription>& parameters,
                                          const std::string& name);

// The plain value that text asks for: a number within the range (a trailing unit is allowed), or
// for a list parameter an item text or item number.
Status ResolvePlainValue(const ParameterDescription& parameter, const std::string& text, double& plain);

} // namespace evenlane::host
