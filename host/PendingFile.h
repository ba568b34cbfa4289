#pragma once
// A file written beside its destination under a temporary name and renamed into place only
// when complete, so that a failed run leaves no partial file and any previous file untouched.

#include "Status.h"

#include <string>

namespace evenlane::host {

class PendingFile {
public:
  PendingFile() = default;
  ~PendingFile(); // removes the temporary file unless committed
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Creates the temporary file in the destination's directory.
  Status Open(const std::string& destination);
  // The open descriptor of the temporary file; the caller writes through it and does not close it.
  int Descriptor() const { return mFd; }
  // Flushes, closes and renames the temporary file onto the destination.
  Status Commit();

private:
  void Discard();

  std::string mDestination;
  std::string mTempPath;
  int mFd = -1;
};

} // namespace evenlane::host
