#include "PendingFile.h"

#include "FileAccess.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace evenlane::host {

namespace {

constexpr char kTempPrefix[] = ".";
constexpr char kTempSuffix[] = ".partial-XXXXXX";
// The most of the destination's name the temporary name keeps, so that it stays within NAME_MAX.
constexpr size_t kTempNameRoom = NAME_MAX - (sizeof(kTempPrefix) - 1) - (sizeof(kTempSuffix) - 1);

// The permissions a newly created file gets.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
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

Status PendingFile::Failure() const { return Status::Error("cannot write '" + mName + "': " + SystemErrorText()); }

Status PendingFile::Open(const std::string& destination) {
  Discard();
  mName = destination;
  const std::string what = "cannot write '" + destination + "': ";
  const Status followed = FollowSymlinks(destination, mDestination);
  if (!followed.IsOk())
    return Status::Error(what + followed.Message());
  mMode = NewFileMode();
  mInPlace = false;
  struct stat info;
  if (stat(mDestination.c_str(), &info) == 0) {
    const std::string problem = FileTypeProblem(info.st_mode);
    if (!problem.empty())
      return Status::Error(what + problem);
    // As cp does: a file its user may not write is not replaced, though root may write any.
    if (faccessat(AT_FDCWD, mDestination.c_str(), W_OK, AT_EACCESS) != 0)
      return Failure();
    mMode = info.st_mode & 0777;
    mInPlace = info.st_nlink > 1;
  } else if (errno != ENOENT) {
    return Failure();
  }
  const std::string name = NamePart(mDestination);
  if (name.size() > NAME_MAX) {
    errno = ENAMETOOLONG;
    return Failure();
  }
  const std::string pattern =
      DirectoryPart(mDestination) + kTempPrefix + name.substr(0, kTempNameRoom) + kTempSuffix;
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  mFd = mkostemp(buffer.data(), O_CLOEXEC);
  if (mFd < 0)
    return Failure();
  mTempPath = buffer.data();
  // Readable and writable by its user alone while it is written, whatever the umask, so that a
  // writer may reopen it by its path.
  fchmod(mFd, 0600);
  return Status::Ok();
}

Status PendingFile::Write(const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = write(mFd, bytes, size);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return Failure();
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return Status::Ok();
}

bool PendingFile::CopyOntoDestination() const {
  const off_t size = lseek(mFd, 0, SEEK_END);
  FileDescriptor target(open(mDestination.c_str(), O_WRONLY | O_CLOEXEC));
  if (size < 0 || target.Get() < 0)
    return false;
  if (size > 0 && fallocate(target.Get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP)
    return false;
  off_t in = 0;
  off_t out = 0;
  while (in < size) {
    const ssize_t copied = copy_file_range(mFd, &in, target.Get(), &out, static_cast<size_t>(size - in), 0);
    if (copied == 0)
      errno = EIO; // the temporary file is shorter than it was a moment ago
    if (copied <= 0)
      return false;
  }
  return ftruncate(target.Get(), size) == 0 && fsync(target.Get()) == 0 && close(target.Release()) == 0;
}

Status PendingFile::Commit() {
  if (mFd < 0)
    return Status::Error("cannot write '" + mName + "': nothing was written");
  bool placed = fsync(mFd) == 0;
  if (placed && mInPlace) {
    placed = CopyOntoDestination();
  } else if (placed) {
    // Now the permissions of the file it replaces, or those a newly created file would get.
    fchmod(mFd, mMode);
    placed = close(mFd) == 0;
    mFd = -1;
    placed = placed && rename(mTempPath.c_str(), mDestination.c_str()) == 0;
    if (placed)
      mTempPath.clear();
  }
  const Status result = placed ? Status::Ok() : Failure();
  Discard();
  return result;
}

} // namespace evenlane::host
