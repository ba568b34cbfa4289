/*
 * Converts between UTF-8 and 16-bit text. FromUtf8 decodes one code point at a time and writes one
 * or two code units, one of them a surrogate pair. ToUtf8 joins surrogate pairs and encodes each
 * code point.
 */
#include "pluginterfaces/base/ustring.h"

namespace Steinberg {

namespace {

// Decodes one UTF-8 sequence starting at text[pos]; malformed bytes decode as U+FFFD.
char32_t DecodeUtf8(const std::string& text, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos++);
  int extra = 0;
  char32_t cp = 0;
  if (lead < 0x80)
    return lead;
  // The lead byte gives the count of continuation bytes and the payload bits: C3 A9 gives extra 1,
  // cp 0x03, then (0x03<<6)|0x29 = U+00E9.
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int i = 0; i < extra; ++i) {
    // On a missing or non-continuation byte, pos stays on it, so that byte is decoded again as the
    // start of the next sequence.
    if (pos >= text.size() || (byte(pos) & 0xC0) != 0x80)
      return 0xFFFD;
    cp = (cp << 6) | (byte(pos++) & 0x3F);
  }
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

} // namespace

void FromUtf8(const std::string& text, char16* buffer, int32 size) {
  if (size <= 0)
    return;
  int32 n = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    const char32_t cp = DecodeUtf8(text, pos);
    const int32 units = cp >= 0x10000 ? 2 : 1;
    // One unit is kept for the terminator: with size 4, "a", U+1F600 and "b" use units 0 to 2, "b"
    // would need unit 3 and is dropped, and buffer[3] gets 0.
    if (n + units >= size)
      break;
    if (units == 2) {
      // U+1F600 gives 0xF600, so 0xD800+0x3D = D83D and 0xDC00+0x200 = DE00.
      buffer[n++] = static_cast<char16>(0xD800 + ((cp - 0x10000) >> 10));
      buffer[n++] = static_cast<char16>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      buffer[n++] = static_cast<char16>(cp);
    }
  }
  buffer[n] = 0;
}

std::string ToUtf8(const char16* text) {
  std::string out;
  for (const char16* p = text; *p; ++p) {
    char32_t cp = *p;
    // A high surrogate joins its following low surrogate into one code point; any other unit is
    // encoded as it stands.
    if (cp >= 0xD800 && cp < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (p[1] - 0xDC00);
      ++p;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

} // namespace Steinberg
