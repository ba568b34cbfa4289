#pragma once
// A file written beside its destination under a temporary name and put in place only when
// complete, so that a failed run leaves no partial file and any previous file untouched; a stop by
// SIGINT, SIGTERM or SIGHUP removes the temporary file too. The destination is a new name or a
// regular file that the user may write, as cp has it (never a device or pipe, nor a file
// write-protected from its user, though root may write any): a symbolic link is written through
// to the file it names, and a replaced file keeps its permissions, owner and group. A file that a
// rename cannot replace as it was (one with other names, hard links, one whose owner or group this
// user may not give, or one in a sticky folder such as /tmp that this user may write but not rename
// over) is overwritten in place when complete, as cp does; so is one in a folder this user may not
// write, whose temporary file, having no room beside it, is a file of no name in $TMPDIR or /tmp.
// Its space is reserved first, so that a full disk fails before it changes. Both names are reached
// through the destination's directory as it was opened, wherever it is moved meanwhile.

#include "FileAccess.h"
#include "Status.h"
#include "StopCleanup.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace evenlane::host {

class PendingFile {
public:
  PendingFile() = default;
  ~PendingFile(); // removes the temporary file unless committed
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Checks the destination and creates the temporary file in its directory.
  Status Open(const std::string& destination);
  // The open descriptor of the temporary file; the caller writes through it and does not close it.
  int Descriptor() const { return mFd; }
  // Writes all of the bytes, or fails with the reason.
  Status Write(const void* data, size_t size);
  // Flushes the temporary file and puts it in place.
  Status Commit() { return CommitAll({this}); }
  // Puts all of the files in place, or none when one of them cannot be: each is flushed and its
  // destination checked again (its folder still there, the file still one it may replace) before
  // the first goes in place, and a stop waits until the last is.
  static Status CommitAll(const std::vector<PendingFile*>& files);

private:
  // Removes the temporary file, if any, and lets everything go; the stops held, so that the stop
  // thread never reads the file's record while it is forgotten and its directory closed.
  void Discard(const StopsHeld& held);
  // The destination as it is now: absent (exists false), or a regular file its user may write.
  Status CheckDestination(struct stat& info, bool& exists) const;
  bool RenameMayReplace(const struct stat& info) const;
  Status Prepare(); // everything short of putting the file in place
  // Opens the destination to be written in place, failing unless it is the file checked.
  Status OpenChecked(const struct stat& checked);
  Status Place();
  bool CopyOntoDestination();
  Status Failure() const; // "cannot write 'name': " and errno's text

  std::string mName;          // as given, for messages
  FileDescriptor mDirectory;  // the destination's directory (its symbolic links followed)
  std::string mFileName;      // the destination's name in it
  std::string mTempName;      // the temporary file's name in it; empty when there is none
  bool mInPlace = false;
  FileDescriptor mTarget;     // when written in place: the destination, its space reserved
  int mFd = -1;
  int mRecord = -1;           // for its removal on a stop
};

} // namespace evenlane::host
