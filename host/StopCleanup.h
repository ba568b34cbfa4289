#pragma once
// Temporary files removed when the program is stopped by SIGINT, SIGTERM or SIGHUP, before it
// ends as that signal ends it (a shell sees status 128 + the signal). The stops are taken by one
// thread of their own, whatever threads a plug-in module starts, so that a stop never lands in the
// middle of a file being put in place: the files recorded are unlinked, each relative to a
// descriptor of its directory, so that a directory renamed meanwhile still finds its file.

#include <mutex>

namespace evenlane::host {

// Called first thing, before any module is loaded or thread started: blocks the stop signals in
// this thread and so in every thread started after it, and starts the thread that takes them. A
// stop the program was started to ignore (as nohup does SIGHUP) stays ignored.
void TakeStopSignals();

// Holds a stop back while it lives, so that a stop waits until a file is in place rather than
// leave it half copied over its destination; a stop asked for meanwhile comes after.
class StopsHeld {
public:
  StopsHeld();
  StopsHeld(const StopsHeld&) = delete;
  StopsHeld& operator=(const StopsHeld&) = delete;

private:
  std::lock_guard<std::mutex> mHeld;
};

// The stop thread reads the records, and uses their directories, while it holds the stops: so a
// record is made and forgotten only while they are held (the first argument), never meanwhile.
// Records the temporary file name (at most NAME_MAX bytes) in the directory open as directory,
// which stays open until the record is forgotten; returns the record, or -1 when every record is
// taken.
int RecordTemporaryFile(const StopsHeld&, int directory, const char* name);
// Forgets a record (nothing for -1), once its file is put in place or removed; its directory is
// closed after it, under the same hold.
void ForgetTemporaryFile(const StopsHeld&, int record);

// While it lives, a stop ends nothing: it is noted, for the program to close as it would when
// asked by its user (the editor's window).
class StopNoted {
public:
  StopNoted();
  ~StopNoted();
  StopNoted(const StopNoted&) = delete;
  StopNoted& operator=(const StopNoted&) = delete;

  bool Asked() const;
};

} // namespace evenlane::host
