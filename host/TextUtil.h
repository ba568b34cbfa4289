#pragma once
// Small text helpers shared by the command line, the automation reader, the parameter lookup and
// the messages.

#include <string>

namespace evenlane::host {

std::string Trim(const std::string& text);
bool EqualsIgnoringCase(const std::string& a, const std::string& b);
// The text without blanks, in lower case: "Thresh Link" and "threshlink" compare equal.
std::string LooseKey(const std::string& text);
// A whole finite number ("12", "-0.5", "1e-3"); false for anything else.
bool ParseNumber(const std::string& text, double& value);
// A number in its shortest form of six significant digits ("48000", "-0.5", "nan").
std::string FormatNumber(double value);
// The text with control characters (C0, DEL and C1) and bytes that are not well-formed UTF-8 written
// as escapes (\n, \t, \x1B), so that untrusted text echoed in a message can neither steer the
// terminal nor break or cut the line.
std::string EscapeControls(const std::string& text);
// The text as a message quotes it: its first 64 bytes, cut short of a character they would split,
// and "..." when that leaves some out, so that a huge field does not make a huge line.
std::string Excerpt(const std::string& text);

} // namespace evenlane::host
