/*
 * Finds the editor's resource files on disk. GetModulePath names the loaded module that holds an
 * address, through dladdr. LocateResource then tries the bundle two directories above that module,
 * then the location under HOME. ReadResourceFile loads a found file's bytes.
 */
#include "IGraphicsResources.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace iplug
{

namespace
{
// stat follows symbolic links, so a link to a regular file counts.
bool IsRegularFile(const std::string& path)
{
  struct stat st = {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "/a/b/c" gives "/a/b"; a path with no slash gives an empty string.
std::string ParentOf(const std::string& path)
{
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
} // namespace

std::string GetModulePath(const void* addressInModule)
{
  Dl_info info = {};
  if (!dladdr(addressInModule, &info) || !info.dli_fname)
    return std::string();
  return info.dli_fname;
}

bool GetResourcePathFromBundle(const std::string& modulePath, const char* name, std::string& path)
{
  // For example, /x/P.vst3/Contents/x86_64-linux/P.so gives /x/P.vst3/Contents. A module path with
  // too few slashes finds no bundle.
  const std::string contents = ParentOf(ParentOf(modulePath));
  if (contents.empty() || !name)
    return false;
  path = contents + "/Resources/" + name;
  return IsRegularFile(path);
}

bool GetResourcePathFromSharedLocation(const char* subPath, const char* name, std::string& path)
{
  // An unset or empty HOME gives no shared location.
  const char* home = std::getenv("HOME");
  if (!home || !*home || !subPath || !name)
    return false;
  path = std::string(home) + "/Music/" + subPath + "/Resources/" + name;
  return IsRegularFile(path);
}

bool LocateResource(const std::string& modulePath, const char* subPath, const char* name, std::string& path)
{
  return GetResourcePathFromBundle(modulePath, name, path) || GetResourcePathFromSharedLocation(subPath, name, path);
}

bool ReadResourceFile(const std::string& path, std::vector<unsigned char>& data)
{
  if (!IsRegularFile(path))
    return false;
  std::ifstream file(path, std::ios::binary);
  // Reads the whole file, so an empty file gives empty data and true.
  data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

} // namespace iplug
