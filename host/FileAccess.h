#pragma once
// How the host reaches the files it is named: it reads only regular files (a directory, device or
// named pipe would hang or never end), never more of a small file than its kind can hold, and it
// knows when two names are one file.

#include "Status.h"

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace evenlane::host {

// What keeps a file of this type from being read or replaced as a regular file; empty for a
// regular file.
std::string FileTypeProblem(mode_t mode);

// A descriptor closed when it goes.
class FileDescriptor {
public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : mFd(fd) {}
  ~FileDescriptor();
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return mFd; }
  // Closes the descriptor held, if any, and holds fd.
  void Reset(int fd = -1);
  // Hands the descriptor over; the caller closes it.
  int Release();

private:
  int mFd = -1;
};

// Opens a regular file for reading, following symbolic links; the reason on failure, in the
// form "cannot read DESCRIPTION 'path': reason" (DESCRIPTION may be empty).
Status OpenRegularFile(const std::string& path, const std::string& description, FileDescriptor& file);

// Reads a whole regular file of at most maxBytes.
Status ReadSmallFile(const std::string& path, const std::string& description, size_t maxBytes, std::string& bytes);

// The file a path names, whether it exists or not yet: its device and inode, or for a new name,
// its directory's device and inode and the name in it. Symbolic links are followed.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  std::string newName; // empty for an existing file

  bool operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode && newName == other.newName;
  }
};

// False when the path cannot name a file (its directory does not exist).
bool IdentifyFile(const std::string& path, FileIdentity& identity);

// What a command does with a file it is named.
enum class FileUse { kRead, kWritten, kStateRead, kStateSaved };

// A file a command line names, by the part it plays there.
struct NamedFile {
  const char* role; // as the user knows it: "IN", "--snapshot"
  std::string path; // empty when not given
  FileUse use = FileUse::kRead;
};

// Refuses a file written that is another of the files named, compared by device and inode (so
// also under other names or through links), so that no output is written over an input or another
// output. Files only read may be one (a side-chain that is the input), and a state may be read and
// then saved over.
Status CheckDistinctFiles(const std::vector<NamedFile>& files);

// The path a chain of symbolic links ends in (the path itself when it is none); a link's relative
// target counts from the link's directory.
Status FollowSymlinks(const std::string& path, std::string& target);

// The directory part of a path with its slash ("" for a bare name), and the name after it.
std::string DirectoryPart(const std::string& path);
std::string NamePart(const std::string& path);

// errno's text.
std::string SystemErrorText();

} // namespace evenlane::host
