#pragma once
#include <cstdarg>
#include <cstdio>
#include <string>

// Growable text buffer in the manner of WDL's string; used for display texts.
class WDL_String
{
public:
  WDL_String() = default;
  explicit WDL_String(const char* text) : mText(text ? text : "") {}

  void Set(const char* text) { mText = text ? text : ""; }
  void Append(const char* text) { mText += text ? text : ""; }
  // printf-style; the result is cut to at most maxLen characters.
  void SetFormatted(int maxLen, const char* fmt, ...)
  {
    std::string buf(static_cast<size_t>(maxLen) + 1, '\0');
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(&buf[0], buf.size(), fmt, args);
    va_end(args);
    mText = n > 0 ? buf.c_str() : "";
  }
  const char* Get() const { return mText.c_str(); }
  int GetLength() const { return static_cast<int>(mText.size()); }

private:
  std::string mText;
};
