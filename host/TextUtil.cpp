/*
 * Small byte-level string helpers used for trimming, case-blind comparison, whole-string number
 * parsing with strtod, %g formatting, escaping controls and malformed UTF-8 for messages, and
 * cutting long text on a UTF-8 boundary. Trimming, case folding and blank tests go by the C
 * locale's isspace and tolower. Each function stands alone and shares no state. Every char is cast
 * to unsigned char before the <cctype> calls, because a negative char passed to them is undefined.
 */
#include "TextUtil.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace evenlane::host {

std::string Trim(const std::string& text) {
  const auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && isBlank(text[begin]))
    ++begin;
  // The end > begin test keeps an all-blank text from being scanned twice; such a text returns
  // empty.
  while (end > begin && isBlank(text[end - 1]))
    --end;
  return text.substr(begin, end - begin);
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string LooseKey(const std::string& text) {
  std::string key;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c)))
      key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

bool ParseNumber(const std::string& text, double& value) {
  // strtod skips leading blanks itself, so they are refused here. That way " 12" fails just as "12
  // " fails the end check below.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])))
    return false;
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  // The whole text must be consumed, so "12a" stops at 'a' and fails. "inf" and "nan" parse but
  // are refused as not finite.
  if (end != text.c_str() + text.size() || !std::isfinite(parsed))
    return false;
  value = parsed;
  return true;
}

std::string FormatNumber(double value) {
  char text[32];
  // %g keeps six significant digits and stays well inside 32 bytes. For example, 123456789 becomes
  // "1.23457e+08".
  std::snprintf(text, sizeof(text), "%g", value);
  return text;
}

namespace {

// The length of the well-formed UTF-8 sequence at text[i] when it encodes a character that is
// not a control character; 0 otherwise.
size_t PrintableSequenceLength(const std::string& text, size_t i) {
  // Bytes past the end read as 0, which no range below accepts. So a sequence cut off by the end
  // of the text yields 0.
  const auto byte = [&](size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u; };
  const unsigned lead = byte(0);
  if (lead >= 0x20 && lead < 0x7f)
    return 1;
  size_t length = 0;
  unsigned low = 0x80; // the range of the second byte
  unsigned high = 0xbf;
  // Leads C0 and C1 could only start overlong forms, so two-byte leads start at C2. For example,
  // "é" is C3 A9, length 2.
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    low = lead == 0xc2 ? 0xa0 : low; // C2 80 to C2 9F are the C1 controls
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    low = lead == 0xe0 ? 0xa0 : low;   // no overlong forms
    high = lead == 0xed ? 0x9f : high; // no surrogates
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    low = lead == 0xf0 ? 0x90 : low;
    high = lead == 0xf4 ? 0x8f : high; // nothing beyond U+10FFFF
  } else {
    return 0;
  }
  // Only the second byte's range is narrowed by the lead. Later bytes need only be continuation
  // bytes, 80 to BF.
  if (byte(1) < low || byte(1) > high)
    return 0;
  for (size_t k = 2; k < length; ++k)
    if (byte(k) < 0x80 || byte(k) > 0xbf)
      return 0;
  return length;
}

} // namespace

std::string EscapeControls(const std::string& text) {
  std::string escaped;
  for (size_t i = 0; i < text.size();) {
    const size_t length = PrintableSequenceLength(text, i);
    if (length > 0) {
      escaped.append(text, i, length);
      i += length;
      continue;
    }
    // A byte that starts no printable sequence is escaped alone, and the scan resumes at the next
    // byte. So one bad lead does not swallow what follows: E2 41 gives \xE2 then A.
    const unsigned char c = static_cast<unsigned char>(text[i++]);
    if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\r') {
      escaped += "\\r";
    } else if (c == '\t') {
      escaped += "\\t";
    } else {
      char hex[8];
      std::snprintf(hex, sizeof(hex), "\\x%02X", c);
      escaped += hex;
    }
  }
  return escaped;
}

std::string Excerpt(const std::string& text) {
  constexpr size_t kMostBytes = 64;
  if (text.size() <= kMostBytes)
    return text;
  size_t cut = kMostBytes;
  // Steps back over continuation bytes so the cut lands on a character's first byte. If a two-byte
  // character sits at bytes 63 and 64, text[64] is a continuation byte, so cut becomes 63 and 63
  // bytes are kept.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) // inside a UTF-8 sequence
    --cut;
  return text.substr(0, cut) + "...";
}

} // namespace evenlane::host
