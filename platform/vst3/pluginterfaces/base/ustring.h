#pragma once
// Conversion between the 16-bit strings of the interfaces and UTF-8 text.

#include "pluginterfaces/base/funknown.h"

#include <string>

namespace Steinberg {

// Copies UTF-8 text into a 16-bit buffer of size code units, truncated and always terminated.
void FromUtf8(const std::string& text, char16* buffer, int32 size);

// The terminated 16-bit text as UTF-8.
std::string ToUtf8(const char16* text);

} // namespace Steinberg
