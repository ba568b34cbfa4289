/*
 * Matches what the user types against the plug-in's parameter descriptions. FindParameter resolves
 * a name, exactly first and then loosely by LooseKey. ResolvePlainValue turns a value's text into
 * a plain value: for a list parameter an item text or a whole item number, otherwise a number,
 * which may carry the unit, checked against the range. Errors quote the parameter's range or
 * items.
 */
#include "Parameters.h"

#include "TextUtil.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cmath>

namespace evenlane::host {

using Steinberg::Vst::ParameterInfo;

// A list flag with no value texts counts as continuous, so the item arithmetic below always has
// texts.
bool ParameterDescription::IsList() const { return (flags & ParameterInfo::kIsList) != 0 && !valueTexts.empty(); }

bool ParameterDescription::IsProgramChange() const { return (flags & ParameterInfo::kIsProgramChange) != 0; }

const ParameterDescription* FindParameter(const std::vector<ParameterDescription>& parameters,
                                          const std::string& name) {
  // The exact pass runs over all titles first, so an exact match beats an earlier loose one.
  for (const ParameterDescription& p : parameters)
    if (p.title == name)
      return &p;
  const std::string key = LooseKey(name);
  for (const ParameterDescription& p : parameters)
    if (LooseKey(p.title) == key)
      return &p;
  return nullptr;
}

namespace {

std::string RangeText(const ParameterDescription& p) {
  return FormatNumber(p.minPlain) + " to " + FormatNumber(p.maxPlain) + (p.units.empty() ? "" : " " + p.units);
}

std::string ItemList(const std::vector<std::string>& items) {
  std::string list;
  for (size_t i = 0; i < items.size(); ++i)
    list += (i == 0 ? "" : i + 1 == items.size() ? " or " : ", ") + ("'" + items[i] + "'");
  return list;
}

// The number in text, also when the parameter's unit follows it ("-12 dB", "100Hz").
bool ParseValueWithUnit(const ParameterDescription& p, const std::string& text, double& value) {
  if (ParseNumber(text, value))
    return true;
  const std::string unit = Trim(p.units);
  // Text no longer than the unit cannot hold a number as well, so "dB" alone is refused.
  if (unit.empty() || text.size() <= unit.size())
    return false;
  const std::string tail = text.substr(text.size() - unit.size());
  // The unit is matched without regard to case, and the blank before it is trimmed: "-12 dB" with
  // unit "dB" leaves "-12".
  return EqualsIgnoringCase(tail, unit) && ParseNumber(Trim(text.substr(0, text.size() - unit.size())), value);
}

} // namespace

Status ResolvePlainValue(const ParameterDescription& p, const std::string& rawText, double& plain) {
  const std::string text = Trim(rawText);
  if (p.IsList()) {
    // Items are spread evenly over the plain range; for a range of 0 to 3 with four items the step
    // is 1, so item 2 is 2.
    const double itemStep = (p.maxPlain - p.minPlain) / static_cast<double>(p.valueTexts.size() - 1);
    // Pass 0 tries the exact text against every item before pass 1 tries the loose key, so an
    // exact match wins.
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t i = 0; i < p.valueTexts.size(); ++i) {
        const bool match = pass == 0 ? p.valueTexts[i] == text : LooseKey(p.valueTexts[i]) == LooseKey(text);
        if (match) {
          plain = p.minPlain + itemStep * static_cast<double>(i);
          return Status::Ok();
        }
      }
    }
    double number = 0.0;
    // Only a whole number inside the range is taken as an item number, and it is used as the plain
    // value directly.
    if (ParseNumber(text, number) && number == std::floor(number) && number >= p.minPlain && number <= p.maxPlain) {
      plain = number;
      return Status::Ok();
    }
    return Status::Error(p.title + " takes " + ItemList(p.valueTexts) + " (or the item number " + RangeText(p) +
                         "), not '" + Excerpt(text) + "'");
  }
  double number = 0.0;
  if (!ParseValueWithUnit(p, text, number))
    return Status::Error(p.title + " takes a number from " + RangeText(p) + ", not '" + Excerpt(text) + "'");
  // The ends come from the plug-in's shape and may be a rounding step off the typed limits.
  const double slack = 1e-9 * (p.maxPlain - p.minPlain);
  if (number < p.minPlain - slack || number > p.maxPlain + slack)
    return Status::Error(p.title + " = " + Excerpt(text) + " is out of range (" + RangeText(p) + ")");
  // A value inside the slack is pulled onto the nearer end: for a range of 0 to 100 the slack is
  // 1e-7, so 100.00000005 becomes 100.
  plain = std::fmin(std::fmax(number, p.minPlain), p.maxPlain);
  return Status::Ok();
}

} // namespace evenlane::host
