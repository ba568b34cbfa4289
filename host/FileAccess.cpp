/*
 * Reads and identifies the files the host is named, as plain POSIX calls. OpenRegularFile opens
 * and checks a file's type through the descriptor it then hands over, and ReadSmallFile builds on
 * it to read a whole file under a byte limit. FollowSymlinks, DirectoryPart and NamePart let
 * IdentifyFile name a file by device and inode, or by its directory's device and inode plus the
 * name when it does not exist yet. CheckDistinctFiles compares those identities pairwise to refuse
 * an output that is another named file.
 */
#include "FileAccess.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace evenlane::host {

namespace {

// Once a chain has taken this many links, FollowSymlinks gives up with ELOOP.
constexpr int kMaxSymlinkHops = 40; // as the kernel allows

// With an empty description only the quoted path remains: "'a.wav'" instead of "input 'a.wav'".
std::string Quoted(const std::string& description, const std::string& path) {
  return (description.empty() ? "" : description + " ") + "'" + path + "'";
}

} // namespace

std::string SystemErrorText() { return std::strerror(errno); }

std::string FileTypeProblem(mode_t mode) {
  if (S_ISREG(mode))
    return "";
  if (S_ISDIR(mode))
    return "it is a directory";
  return "it is a device, pipe or socket, not a regular file";
}

FileDescriptor::~FileDescriptor() { Reset(); }

// Closing the old descriptor first means a FileDescriptor never holds two at once; Reset() with no
// argument just closes.
void FileDescriptor::Reset(int fd) {
  if (mFd >= 0)
    close(mFd);
  mFd = fd;
}

int FileDescriptor::Release() {
  const int fd = mFd;
  mFd = -1;
  return fd;
}

Status OpenRegularFile(const std::string& path, const std::string& description, FileDescriptor& file) {
  const std::string what = "cannot read " + Quoted(description, path) + ": ";
  // Without O_NONBLOCK, opening a named pipe would wait for a writer.
  FileDescriptor opened(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  // Until Release below, opened owns the descriptor, so every early return here closes it.
  if (opened.Get() < 0)
    return Status::Error(what + SystemErrorText());
  struct stat info;
  if (fstat(opened.Get(), &info) != 0)
    return Status::Error(what + SystemErrorText());
  const std::string problem = FileTypeProblem(info.st_mode);
  if (!problem.empty())
    return Status::Error(what + problem);
  // The type is known to be regular now, so blocking reads are restored for the caller.
  fcntl(opened.Get(), F_SETFL, fcntl(opened.Get(), F_GETFL) & ~O_NONBLOCK);
  // The caller's holder takes the descriptor only on success, closing whatever it held before.
  file.Reset(opened.Release());
  return Status::Ok();
}

Status ReadSmallFile(const std::string& path, const std::string& description, size_t maxBytes, std::string& bytes) {
  FileDescriptor file;
  EVENLANE_RETURN_IF_ERROR(OpenRegularFile(path, description, file));
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(file.Get(), buffer, sizeof(buffer));
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      return Status::Error("cannot read " + Quoted(description, path) + ": " + SystemErrorText());
    if (got == 0)
      return Status::Ok();
    // The limit is checked before appending, so bytes never grows past maxBytes; the message shows
    // the limit in whole MiB, rounded down.
    if (bytes.size() + static_cast<size_t>(got) > maxBytes)
      return Status::Error("cannot read " + Quoted(description, path) + ": it is larger than " +
                           std::to_string(maxBytes >> 20) + " MiB, the most the host takes");
    bytes.append(buffer, static_cast<size_t>(got));
  }
}

Status FollowSymlinks(const std::string& path, std::string& target) {
  target = path;
  for (int hop = 0; hop < kMaxSymlinkHops; ++hop) {
    struct stat info;
    // A path that does not exist ends the chain as it stands, so a link to a new name yields that
    // name.
    if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
      return Status::Ok();
    char link[PATH_MAX];
    const ssize_t length = readlink(target.c_str(), link, sizeof(link));
    if (length < 0)
      return Status::Error(SystemErrorText());
    const std::string text(link, static_cast<size_t>(length));
    // A relative target counts from the link's folder: "out/link" pointing at "take.wav" becomes
    // "out/take.wav".
    target = text[0] == '/' ? text : DirectoryPart(target) + text;
  }
  errno = ELOOP;
  return Status::Error(SystemErrorText());
}

bool IdentifyFile(const std::string& path, FileIdentity& identity) {
  std::string target;
  if (!FollowSymlinks(path, target).IsOk())
    return false;
  struct stat info;
  if (stat(target.c_str(), &info) == 0) {
    identity = FileIdentity{info.st_dev, info.st_ino, ""};
    return true;
  }
  // For a name not yet made, the folder stands in: "out/new.wav" is the device and inode of "out/"
  // plus "new.wav", and a bare name uses ".".
  const std::string dir = DirectoryPart(target);
  if (stat(dir.empty() ? "." : dir.c_str(), &info) != 0)
    return false;
  identity = FileIdentity{info.st_dev, info.st_ino, NamePart(target)};
  return true;
}

namespace {

// Whether two files named may be one.
bool MayShare(FileUse first, FileUse second) {
  const auto written = [](FileUse use) { return use == FileUse::kWritten || use == FileUse::kStateSaved; };
  const auto state = [](FileUse use) { return use == FileUse::kStateRead || use == FileUse::kStateSaved; };
  // True when neither use writes, or both are state uses, so a state read and then saved may be
  // one file.
  return !(written(first) || written(second)) || (state(first) && state(second));
}

} // namespace

Status CheckDistinctFiles(const std::vector<NamedFile>& files) {
  std::vector<std::pair<const NamedFile*, FileIdentity>> seen;
  for (const NamedFile& file : files) {
    FileIdentity identity;
    // Paths not given, and paths whose folder does not exist, take no part in the comparison.
    if (file.path.empty() || !IdentifyFile(file.path, identity))
      continue;
    for (const auto& [other, otherIdentity] : seen)
      if (otherIdentity == identity && !MayShare(file.use, other->use))
        return Status::Error(std::string(file.role) + " '" + file.path + "' is the same file as " + other->role + " '" +
                             other->path + "'");
    // Each file is compared with all the earlier ones, and the error names the later file first.
    seen.emplace_back(&file, identity);
  }
  return Status::Ok();
}

std::string DirectoryPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string NamePart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace evenlane::host
