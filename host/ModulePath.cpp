/*
 * Turns what the user names as a module into the shared object file to load, then loads it. A
 * bundle folder is mapped to Contents/<arch>/NAME.so inside it, and a bare file name is made
 * relative to the current folder. OpenModule checks that the file exists, can be read and is
 * regular before calling dlopen, and all its failure messages begin with CannotLoad.
 */
#include "ModulePath.h"

#include "FileAccess.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace evenlane::host {

namespace {

const char kBundleBinaryDir[] = "/Contents/" EVENLANE_BUNDLE_ARCH "/";

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ExecutableDirectory() {
  std::vector<char> buffer(4096);
  // One byte is kept back from readlink's limit, and a failed read falls back to the current
  // folder.
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0)
    return ".";
  const std::string path(buffer.data(), static_cast<size_t>(length));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// NAME of a bundle path .../NAME.ext
std::string BundleName(const std::string& bundle) {
  const size_t slash = bundle.rfind('/');
  std::string name = slash == std::string::npos ? bundle : bundle.substr(slash + 1);
  const size_t dot = name.rfind('.');
  // A leading dot is not taken as an extension: "/b/Evenlane.vst3" gives "Evenlane", while ".vst3"
  // stays whole.
  if (dot != std::string::npos && dot > 0)
    name.erase(dot);
  return name;
}

} // namespace

std::string ResolveModulePath(const std::string& path) {
  if (!IsDirectory(path))
    return path.find('/') == std::string::npos ? "./" + path : path;
  std::string bundle = path;
  // Trailing slashes go so the inner path has one separator ("Evenlane.vst3/" yields
  // ".../Evenlane.vst3/Contents/..."); a lone "/" is kept.
  while (bundle.size() > 1 && bundle.back() == '/')
    bundle.pop_back();
  return bundle + kBundleBinaryDir + BundleName(bundle) + ".so";
}

std::string ModuleBesideProgram(const std::string& bundle) {
  return ExecutableDirectory() + "/" + bundle + kBundleBinaryDir + BundleName(bundle) + ".so";
}

std::string CannotLoad(const std::string& file) { return "cannot load the module '" + file + "': "; }

Status OpenModule(const std::string& path, void*& handle, std::string& file) {
  handle = nullptr;
  file = ResolveModulePath(path);
  struct stat info;
  if (stat(file.c_str(), &info) != 0 || access(file.c_str(), R_OK) != 0)
    return Status::Error(CannotLoad(file) + "no such readable file (build it, or name another with --module PATH)");
  const std::string problem = FileTypeProblem(info.st_mode);
  if (!problem.empty())
    return Status::Error(CannotLoad(file) + problem);
  // RTLD_NOW makes unresolved symbols fail here rather than at first call, and RTLD_LOCAL keeps
  // the module's symbols out of the global namespace.
  handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    return Status::Error(CannotLoad(file) + (reason ? reason : "not a loadable shared object"));
  }
  return Status::Ok();
}

} // namespace evenlane::host
