#include "PluginModule.h"

#include "FileAccess.h"

#include "public.sdk/source/main/moduleentry.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace evenlane::host {

namespace {

const char kBundleBinaryDir[] = "Contents/x86_64-linux/";

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ExecutableDirectory() {
  std::vector<char> buffer(4096);
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0)
    return ".";
  const std::string path(buffer.data(), static_cast<size_t>(length));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

} // namespace

std::string DefaultModulePath() {
  return ExecutableDirectory() + "/Evenlane.vst3/" + kBundleBinaryDir + "Evenlane.so";
}

std::string ResolveModulePath(const std::string& path) {
  // dlopen looks a bare name up on the library search path; the module is the file named here.
  if (!IsDirectory(path))
    return path.find('/') == std::string::npos ? "./" + path : path;
  std::string bundle = path;
  while (bundle.size() > 1 && bundle.back() == '/')
    bundle.pop_back();
  const size_t slash = bundle.rfind('/');
  std::string name = slash == std::string::npos ? bundle : bundle.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0)
    name.erase(dot);
  return bundle + "/" + kBundleBinaryDir + name + ".so";
}

Status PluginModule::Load(const std::string& path, std::unique_ptr<PluginModule>& module) {
  const std::string file = ResolveModulePath(path);
  const std::string what = "cannot load the module '" + file + "': ";
  struct stat info;
  if (stat(file.c_str(), &info) != 0 || access(file.c_str(), R_OK) != 0)
    return Status::Error(what + "no such readable file (build it, or name another with --module PATH)");
  // A named pipe would hang the load.
  const std::string problem = FileTypeProblem(info.st_mode);
  if (!problem.empty())
    return Status::Error(what + problem);

  std::unique_ptr<PluginModule> loaded(new PluginModule);
  loaded->mPath = file;
  loaded->mHandle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!loaded->mHandle) {
    const char* reason = dlerror();
    return Status::Error(what + (reason ? reason : "not a loadable shared object"));
  }
  const auto symbol = [&](const char* name) { return dlsym(loaded->mHandle, name); };
  // A Linux host enters the module through ModuleEntry and leaves it through ModuleExit.
  const auto entry = reinterpret_cast<ModuleEntryFunc>(symbol("ModuleEntry"));
  const auto exit = reinterpret_cast<ModuleExitFunc>(symbol("ModuleExit"));
  const auto getFactory = reinterpret_cast<GetFactoryProc>(symbol("GetPluginFactory"));
  for (const auto& [name, found] : {std::pair<const char*, bool>{"GetPluginFactory", getFactory != nullptr},
                                    {"ModuleEntry", entry != nullptr},
                                    {"ModuleExit", exit != nullptr}})
    if (!found)
      return Status::Error(what + "it lacks the entry point " + name);

  if (!entry(loaded->mHandle)) {
    exit();
    return Status::Error(what + "its ModuleEntry refused to load");
  }
  loaded->mEntered = true;
  loaded->mFactory = Steinberg::IPtr<Steinberg::IPluginFactory>::adopt(getFactory());
  if (!loaded->mFactory)
    return Status::Error(what + "GetPluginFactory returned no factory");
  module = std::move(loaded);
  return Status::Ok();
}

PluginModule::~PluginModule() {
  mFactory = Steinberg::IPtr<Steinberg::IPluginFactory>();
  if (mEntered) {
    if (auto exit = reinterpret_cast<ModuleExitFunc>(dlsym(mHandle, "ModuleExit")))
      exit();
  }
  if (mHandle)
    dlclose(mHandle);
}

} // namespace evenlane::host
