#pragma once
// Values the VST3 format's processor and controller halves share.

#include "pluginterfaces/vst/vsttypes.h"

namespace iplug
{

// The program-change parameter and the factory presets' program list share this ID.
constexpr Steinberg::Vst::ParamID kPresetParam = 65537;
constexpr Steinberg::Vst::ProgramListID kFactoryPresetsListID = 65537;

// The preset that a normalised program-change value x selects: round((nPresets - 1) x).
int PresetIndexFromNormalized(double x, int nPresets);

// Whether a value a host sends is the current one, exactly or as a single-precision number holds
// it. Hosts send back what they last read (Ardour, after every restart announcement and when it
// loads a session), some rounded to a float; taking that again would move a parameter off the
// exact value a preset or a state gave it, as normalised to plain is not exact.
bool IsHostEcho(double value, double current);

} // namespace iplug
