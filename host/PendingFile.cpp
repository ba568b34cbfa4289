#include "PendingFile.h"

#include "StopCleanup.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace evenlane::host {

namespace {

constexpr char kTempPrefix[] = ".";
constexpr char kTempSuffix[] = ".partial-XXXXXX";
constexpr size_t kTempRandomLength = 6; // the Xs
constexpr int kTempAttempts = 100;
// The most of the destination's name the temporary name keeps, so that it stays within NAME_MAX.
constexpr size_t kTempNameRoom = NAME_MAX - (sizeof(kTempPrefix) - 1) - (sizeof(kTempSuffix) - 1);

// The permissions a newly created file gets.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// What mkostemp does, in a directory held open: a new file named from pattern, whose trailing Xs
// become letters and digits at random, readable and writable by its user alone (whatever the
// umask, so that a writer may reopen it by its path). The name made is left in pattern.
int CreateUniqueFile(int directory, std::string& pattern) {
  constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const size_t start = pattern.size() - kTempRandomLength;
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    unsigned char random[kTempRandomLength];
    if (getrandom(random, sizeof(random), 0) != static_cast<ssize_t>(sizeof(random)))
      return -1;
    for (size_t i = 0; i < kTempRandomLength; ++i)
      pattern[start + i] = kLetters[random[i] % (sizeof(kLetters) - 1)];
    const int fd = openat(directory, pattern.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
      fchmod(fd, 0600);
    if (fd >= 0 || errno != EEXIST)
      return fd;
  }
  return -1;
}

} // namespace

PendingFile::~PendingFile() { Discard(); }

void PendingFile::Discard() {
  if (mFd >= 0)
    close(mFd);
  if (!mTempName.empty())
    unlinkat(mDirectory.Get(), mTempName.c_str(), 0);
  ForgetTemporaryFile(mRecord);
  mRecord = -1;
  mFd = -1;
  mTempName.clear();
  mTempPath.clear();
  mDirectory.Reset();
}

Status PendingFile::Failure() const { return Status::Error("cannot write '" + mName + "': " + SystemErrorText()); }

Status PendingFile::Open(const std::string& destination) {
  Discard();
  mName = destination;
  std::string target;
  const Status followed = FollowSymlinks(destination, target);
  if (!followed.IsOk())
    return Status::Error("cannot write '" + destination + "': " + followed.Message());
  mMode = NewFileMode();
  mInPlace = false;
  struct stat info;
  if (stat(target.c_str(), &info) == 0) {
    const std::string problem = FileTypeProblem(info.st_mode);
    if (!problem.empty())
      return Status::Error("cannot write '" + destination + "': " + problem);
    // As cp does: a file its user may not write is not replaced, though root may write any.
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
      return Failure();
    mMode = info.st_mode & 0777;
    mInPlace = info.st_nlink > 1;
  } else if (errno != ENOENT) {
    return Failure();
  }
  const std::string directory = DirectoryPart(target);
  mFileName = NamePart(target);
  if (mFileName.size() > NAME_MAX) {
    errno = ENAMETOOLONG;
    return Failure();
  }
  mDirectory.Reset(open(directory.empty() ? "." : directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (mDirectory.Get() < 0)
    return Failure();
  // Created and recorded with no stop between, so that a stop never misses it.
  const StopsHeld held;
  std::string name = kTempPrefix + mFileName.substr(0, kTempNameRoom) + kTempSuffix;
  mFd = CreateUniqueFile(mDirectory.Get(), name);
  if (mFd < 0)
    return Failure();
  mTempName = name;
  mTempPath = directory + name;
  mRecord = RecordTemporaryFile(mDirectory.Get(), name.c_str());
  if (mRecord < 0) {
    errno = EMFILE;
    const Status failed = Failure();
    Discard();
    return failed;
  }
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
  FileDescriptor target(openat(mDirectory.Get(), mFileName.c_str(), O_WRONLY | O_CLOEXEC));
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
  const StopsHeld held;
  bool placed = fsync(mFd) == 0;
  if (placed && mInPlace) {
    placed = CopyOntoDestination();
  } else if (placed) {
    // Private while it was written (a writer may reopen it by its path); now the permissions of
    // the file it replaces, or those a newly created file would get.
    fchmod(mFd, mMode);
    placed = close(mFd) == 0;
    mFd = -1;
    placed = placed && renameat(mDirectory.Get(), mTempName.c_str(), mDirectory.Get(), mFileName.c_str()) == 0;
    if (placed)
      mTempName.clear();
  }
  const Status result = placed ? Status::Ok() : Failure();
  Discard();
  return result;
}

} // namespace evenlane::host
