/*
 * Print forwards to vfprintf, and when a write to stdout fails it keeps errno's reason.
 * FlushStandardOutput flushes stdout and returns the first reason kept, or an empty string if
 * there was none. A failure found only at the flush is caught there too.
 */
#include "StandardOutput.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace evenlane::host {

namespace {

// Empty until the first failure.
std::string sFailure; // why standard output first failed

void NoteFailure() {
  // Only the first reason is kept, because later failures may be consequences of it.
  if (sFailure.empty())
    sFailure = std::strerror(errno);
}

} // namespace

void Print(std::FILE* stream, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int printed = std::vfprintf(stream, format, args);
  va_end(args);
  // Failures on stderr are not recorded.
  if (printed < 0 && stream == stdout)
    NoteFailure();
}

std::string FlushStandardOutput() {
  // Buffered output may fail only when flushed, so this check catches writes that Print saw
  // succeed.
  if (std::fflush(stdout) != 0)
    NoteFailure();
  return sFailure;
}

} // namespace evenlane::host
