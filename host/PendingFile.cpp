#include "PendingFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace evenlane::host {

namespace {
std::string SystemError(const std::string& what, const std::string& path) {
  return what + " '" + path + "': " + std::strerror(errno);
}
} // namespace

PendingFile::~PendingFile() { Discard(); }

void PendingFile::Discard() {
  if (mFd >= 0)
    close(mFd);
  if (!mTempPath.empty())
    unlink(mTempPath.c_str());
  mFd = -1;
  mTempPath.clear();
}

Status PendingFile::Open(const std::string& destination) {
  Discard();
  mDestination = destination;
  struct stat info;
  if (stat(destination.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    return Status::Error("cannot write '" + destination + "': it is a directory");
  const size_t slash = destination.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : destination.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? destination : destination.substr(slash + 1);
  std::string pattern = dir + "." + base + ".partial-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  mFd = mkstemp(buffer.data());
  if (mFd < 0)
    return Status::Error(SystemError("cannot write", destination));
  mTempPath = buffer.data();
  // mkstemp makes the file private; give it the permissions a newly created file would get.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(mFd, 0666 & ~mask);
  return Status::Ok();
}

Status PendingFile::Commit() {
  if (mFd < 0)
    return Status::Error("cannot write '" + mDestination + "': nothing was written");
  const bool synced = fsync(mFd) == 0;
  const bool closed = close(mFd) == 0;
  mFd = -1;
  if (!synced || !closed || rename(mTempPath.c_str(), mDestination.c_str()) != 0) {
    const Status error = Status::Error(SystemError("cannot write", mDestination));
    Discard();
    return error;
  }
  mTempPath.clear();
  return Status::Ok();
}

} // namespace evenlane::host
