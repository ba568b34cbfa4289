#pragma once
// What a command prints on standard output is its result: output that never reaches it fails the
// command, with the reason. stdio keeps only that a write failed, and errno only until the next
// call, so the reason of the first failure is kept as it happens.

#include <cstdio>
#include <string>

namespace evenlane::host {

// fprintf onto standard output or error, keeping the reason when standard output fails.
void Print(std::FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Flushes standard output: the reason it, or an earlier write to it, failed; "" when all reached it.
std::string FlushStandardOutput();

} // namespace evenlane::host
