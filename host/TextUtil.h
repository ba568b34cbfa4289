#pragma once
// Small text helpers shared by the command line, the automation reader and the parameter lookup.

#include <string>

namespace evenlane::host {

std::string Trim(const std::string& text);
bool EqualsIgnoringCase(const std::string& a, const std::string& b);
// The text without blanks, in lower case: "Thresh Link" and "threshlink" compare equal.
std::string LooseKey(const std::string& text);
// A whole finite number ("12", "-0.5", "1e-3"); false for anything else.
bool ParseNumber(const std::string& text, double& value);

} // namespace evenlane::host
