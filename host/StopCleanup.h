#pragma once
// Temporary files removed when the program is stopped by SIGINT, SIGTERM or SIGHUP, before it
// ends as that signal ends it (a shell sees status 128 + the signal). The handler does only what
// is safe in one: it unlinks the names recorded beforehand in storage set aside for them, each
// relative to a descriptor of its directory, so that a directory renamed meanwhile still finds
// its file.

#include <signal.h>

namespace evenlane::host {

// Records the temporary file name (at most NAME_MAX bytes) in the directory open as directory,
// which stays open until the record is forgotten; returns the record, or -1 when every record is
// taken. The first call installs the handlers, except for a signal the program was started to
// ignore.
int RecordTemporaryFile(int directory, const char* name);
// Forgets a record (nothing for -1), once its file is put in place or removed.
void ForgetTemporaryFile(int record);

// Holds the stop signals back while it lives, so that a stop waits until a file is in place
// rather than leave it half copied over its destination; a stop asked for meanwhile comes after.
class StopsHeld {
public:
  StopsHeld();
  ~StopsHeld();
  StopsHeld(const StopsHeld&) = delete;
  StopsHeld& operator=(const StopsHeld&) = delete;

private:
  sigset_t mPrevious;
};

} // namespace evenlane::host
