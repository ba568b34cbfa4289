#include "PendingFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/random.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace evenlane::host {

namespace {

constexpr char kTempPrefix[] = ".";
constexpr char kTempSuffix[] = ".partial-XXXXXX";
constexpr size_t kTempRandomLength = 6; // the Xs
constexpr int kTempAttempts = 100;
// The most of the destination's name the temporary name keeps, so that it stays within NAME_MAX.
constexpr size_t kTempNameRoom = NAME_MAX - (sizeof(kTempPrefix) - 1) - (sizeof(kTempSuffix) - 1);

// The permissions a newly created file gets. The umask is read only by setting it, which changes
// it for every thread for that moment (a plug-in module's thread may be creating a file): so it is
// read once, as the program starts, before main and so before any module is loaded.
const mode_t sNewFileMode = [] {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}();

// Whether this process may act on files it does not own as their owner would (CAP_FOWNER), as
// replacing one in a sticky folder needs.
bool MayOverrideOwnership() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  return syscall(SYS_capget, &header, data) == 0 && (data[CAP_FOWNER / 32].effective & (1u << (CAP_FOWNER % 32))) != 0;
}

// What mkostemp does, in a directory held open: a new file named from pattern, whose trailing Xs
// become letters and digits at random, private to its user until it is complete. The name made is
// left in pattern.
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
    if (fd >= 0 || errno != EEXIST)
      return fd;
  }
  return -1;
}

// A file with no name, private to its user, in the folder for temporary files: it goes with its
// last descriptor, so a stop has nothing to remove.
int CreateUnnamedFile() {
  const char* folder = std::getenv("TMPDIR");
  return open(folder && *folder ? folder : "/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

} // namespace

PendingFile::~PendingFile() { Discard(StopsHeld{}); }

void PendingFile::Discard(const StopsHeld& held) {
  if (mFd >= 0)
    close(mFd);
  if (!mTempName.empty())
    unlinkat(mDirectory.Get(), mTempName.c_str(), 0);
  ForgetTemporaryFile(held, mRecord);
  mRecord = -1;
  mFd = -1;
  mTempName.clear();
  mTarget.Reset();
  mDirectory.Reset();
}

Status PendingFile::Failure() const { return Status::Error("cannot write '" + mName + "': " + SystemErrorText()); }

Status PendingFile::CheckDestination(struct stat& info, bool& exists) const {
  // A name that is none (the path ends in a slash) is its directory.
  const char* name = mFileName.empty() ? "." : mFileName.c_str();
  exists = fstatat(mDirectory.Get(), name, &info, 0) == 0;
  if (!exists)
    return errno == ENOENT ? Status::Ok() : Failure();
  const std::string problem = FileTypeProblem(info.st_mode);
  if (!problem.empty())
    return Status::Error("cannot write '" + mName + "': " + problem);
  // As cp does: a file its user may not write is not replaced, though root may write any.
  if (faccessat(mDirectory.Get(), name, W_OK, AT_EACCESS) != 0)
    return Failure();
  return Status::Ok();
}

// As rename judges it: in a sticky folder only the file's owner, the folder's, or one who may
// override ownership may replace a file.
bool PendingFile::RenameMayReplace(const struct stat& info) const {
  struct stat folder;
  if (fstat(mDirectory.Get(), &folder) != 0)
    return false;
  const uid_t user = geteuid();
  return !(folder.st_mode & S_ISVTX) || info.st_uid == user || folder.st_uid == user || MayOverrideOwnership();
}

Status PendingFile::Open(const std::string& destination) {
  Discard(StopsHeld{});
  mName = destination;
  std::string target;
  const Status followed = FollowSymlinks(destination, target);
  if (!followed.IsOk())
    return Status::Error("cannot write '" + destination + "': " + followed.Message());
  const std::string directory = DirectoryPart(target);
  mFileName = NamePart(target);
  if (mFileName.size() > NAME_MAX) {
    errno = ENAMETOOLONG;
    return Failure();
  }
  mDirectory.Reset(open(directory.empty() ? "." : directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (mDirectory.Get() < 0)
    return Failure();
  struct stat info;
  bool exists = false;
  EVENLANE_RETURN_IF_ERROR(CheckDestination(info, exists));
  // Created and recorded with no stop between, so that a stop never misses it.
  const StopsHeld held;
  std::string name = kTempPrefix + mFileName.substr(0, kTempNameRoom) + kTempSuffix;
  mFd = CreateUniqueFile(mDirectory.Get(), name);
  // A file its user may write in a folder they may not is written in place, as cp does; it is
  // written first into a file of no name elsewhere.
  if (mFd < 0 && errno == EACCES && exists) {
    mFd = CreateUnnamedFile();
    return mFd < 0 ? Failure() : Status::Ok();
  }
  if (mFd < 0)
    return Failure();
  mTempName = name;
  mRecord = RecordTemporaryFile(held, mDirectory.Get(), name.c_str());
  if (mRecord < 0) {
    errno = EMFILE;
    const Status failed = Failure();
    Discard(held);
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

Status PendingFile::Prepare() {
  if (mFd < 0)
    return Status::Error("cannot write '" + mName + "': nothing was written");
  struct stat info {};
  bool exists = false;
  EVENLANE_RETURN_IF_ERROR(CheckDestination(info, exists));
  if (fsync(mFd) != 0)
    return Failure();
  // What the file replaced was stays, as cp has it: its other names, and its owner and group,
  // which the replacement is given (root may give any; a user, only their own and their groups'). A
  // rename that cannot keep them, or that its folder refuses, gives way to writing in place, as
  // does a file written elsewhere (with no name, it cannot be renamed).
  mInPlace = mTempName.empty() ||
             (exists && (info.st_nlink > 1 || !RenameMayReplace(info) || fchown(mFd, info.st_uid, info.st_gid) != 0));
  if (mInPlace) {
    EVENLANE_RETURN_IF_ERROR(OpenChecked(info));
    const off_t size = lseek(mFd, 0, SEEK_END);
    if (size < 0)
      return Failure();
    if (size > 0 && fallocate(mTarget.Get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP)
      return Failure();
    return Status::Ok();
  }
  // The temporary file is where it was made: its folder was not removed meanwhile.
  struct stat made;
  struct stat found;
  if (fstat(mFd, &made) != 0 || fstatat(mDirectory.Get(), mTempName.c_str(), &found, AT_SYMLINK_NOFOLLOW) != 0)
    return Failure();
  if (made.st_dev != found.st_dev || made.st_ino != found.st_ino) {
    errno = ENOENT;
    return Failure();
  }
  // Private while it was written; now the permissions of the file it replaces, or those a newly
  // created file would get.
  return fchmod(mFd, exists ? info.st_mode & 0777 : sNewFileMode) == 0 ? Status::Ok() : Failure();
}

Status PendingFile::OpenChecked(const struct stat& checked) {
  // Not through a symbolic link, nor waiting for a reader of a named pipe (so for ever, the stops
  // held): another user may have put either in the destination's place since it was checked.
  const int fd = openat(mDirectory.Get(), mFileName.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno != ELOOP && errno != ENXIO)
    return Failure();
  mTarget.Reset(fd);
  // The very file checked, so a regular file.
  struct stat opened {};
  if (fd < 0 || fstat(fd, &opened) != 0 || opened.st_dev != checked.st_dev || opened.st_ino != checked.st_ino) {
    mTarget.Reset();
    return Status::Error("cannot write '" + mName + "': another file was put in its place meanwhile");
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return Status::Ok();
}

bool PendingFile::CopyOntoDestination() {
  const off_t size = lseek(mFd, 0, SEEK_END);
  if (size < 0)
    return false;
  // sendfile copies from a file on another file system too (one written elsewhere).
  off_t in = 0;
  while (in < size) {
    const ssize_t copied = sendfile(mTarget.Get(), mFd, &in, static_cast<size_t>(size - in));
    if (copied == 0)
      errno = EIO; // the temporary file is shorter than it was a moment ago
    if (copied <= 0)
      return false;
  }
  if (ftruncate(mTarget.Get(), size) != 0)
    return false;
  // New contents do not run with the rights given to the old: the set-user-ID, set-group-ID and
  // sticky bits go, as from a rename's replacement. Writing drops the first two (from an executable)
  // unless the writer is root; one who may not change the file's mode is refused, and leaves that.
  struct stat written {};
  if (fstat(mTarget.Get(), &written) == 0 && (written.st_mode & 07000) != 0)
    fchmod(mTarget.Get(), written.st_mode & 0777);
  return fsync(mTarget.Get()) == 0 && close(mTarget.Release()) == 0;
}

Status PendingFile::Place() {
  if (mInPlace)
    return CopyOntoDestination() ? Status::Ok() : Failure();
  const bool closed = close(mFd) == 0;
  mFd = -1;
  if (!closed || renameat(mDirectory.Get(), mTempName.c_str(), mDirectory.Get(), mFileName.c_str()) != 0)
    return Failure();
  mTempName.clear();
  return Status::Ok();
}

Status PendingFile::CommitAll(const std::vector<PendingFile*>& files) {
  const StopsHeld held;
  const auto each = [&files](Status (PendingFile::*step)()) {
    for (PendingFile* file : files)
      EVENLANE_RETURN_IF_ERROR((file->*step)());
    return Status::Ok();
  };
  Status result = each(&PendingFile::Prepare);
  if (result.IsOk())
    result = each(&PendingFile::Place);
  for (PendingFile* file : files)
    file->Discard(held);
  return result;
}

} // namespace evenlane::host
