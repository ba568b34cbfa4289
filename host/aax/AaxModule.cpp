#include "AaxModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <vector>

namespace aaxhost
{
namespace
{
const std::string kBundleSuffix = ".aaxplugin";

template <typename Proc>
bool Find(void* handle, const char* name, Proc& proc, std::string& missing)
{
  proc = reinterpret_cast<Proc>(dlsym(handle, name));
  if (!proc)
    missing += missing.empty() ? name : std::string(", ") + name;
  return proc != nullptr;
}
} // namespace

std::string ResolveAaxModulePath(const std::string& path)
{
  std::string bundle = path;
  while (bundle.size() > 1 && bundle.back() == '/')
    bundle.pop_back();
  if (bundle.size() <= kBundleSuffix.size() ||
      bundle.compare(bundle.size() - kBundleSuffix.size(), kBundleSuffix.size(), kBundleSuffix) != 0)
    return path;
  const size_t slash = bundle.find_last_of('/');
  const std::string file = bundle.substr(slash == std::string::npos ? 0 : slash + 1);
  const std::string name = file.substr(0, file.size() - kBundleSuffix.size());
  return bundle + "/Contents/x86_64-linux/" + name + ".so";
}

std::string DefaultAaxModulePath()
{
  std::vector<char> buffer(4096);
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  std::string directory = ".";
  if (length > 0)
  {
    const std::string exe(buffer.data(), static_cast<size_t>(length));
    const size_t slash = exe.find_last_of('/');
    if (slash != std::string::npos)
      directory = exe.substr(0, slash);
  }
  return directory + "/Evenlane.aaxplugin/Contents/x86_64-linux/Evenlane.so";
}

std::unique_ptr<AaxModule> AaxModule::Load(const std::string& path, IACFUnknown* host, std::string& error)
{
  std::unique_ptr<AaxModule> module(new AaxModule);
  module->mPath = ResolveAaxModulePath(path);
  module->mHost = host;
  module->mHandle = dlopen(module->mPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module->mHandle)
  {
    const char* reason = dlerror();
    error = "cannot load AAX module " + module->mPath + ": " + (reason ? reason : "unknown reason");
    return nullptr;
  }
  std::string missing;
  Find(module->mHandle, "ACFRegisterPlugin", module->mRegisterPlugin, missing);
  Find(module->mHandle, "ACFRegisterComponent", module->mRegisterComponent, missing);
  Find(module->mHandle, "ACFGetClassFactory", module->mGetClassFactory, missing);
  Find(module->mHandle, "ACFCanUnloadNow", module->mCanUnloadNow, missing);
  Find(module->mHandle, "ACFStartup", module->mStartup, missing);
  Find(module->mHandle, "ACFShutdown", module->mShutdown, missing);
  Find(module->mHandle, "ACFGetSDKVersion", module->mGetSDKVersion, missing);
  if (!missing.empty())
  {
    error = module->mPath + " is not an AAX module: it does not export " + missing;
    return nullptr;
  }
  const ACFRESULT started = module->mStartup(host);
  if (started != ACF_OK)
  {
    error = module->mPath + ": start-up failed with " + std::to_string(started);
    return nullptr;
  }
  module->mStarted = true;
  return module;
}

AaxModule::~AaxModule()
{
  if (mStarted)
    mShutdown(mHost);
  if (mHandle)
    dlclose(mHandle);
}

ACFRESULT AaxModule::RegisterPlugin(IACFPluginDefinition** ppPluginDefinition) const
{
  return mRegisterPlugin(mHost, ppPluginDefinition);
}

ACFRESULT AaxModule::RegisterComponent(acfUInt32 index, IACFComponentDefinition** ppComponentDefinition) const
{
  return mRegisterComponent(mHost, index, ppComponentDefinition);
}

ACFRESULT AaxModule::GetClassFactory(acfCLSID clsid, acfIID iid, void** ppOut) const
{
  return mGetClassFactory(mHost, clsid, iid, ppOut);
}

ACFRESULT AaxModule::CanUnloadNow() const
{
  return mCanUnloadNow(mHost);
}

ACFRESULT AaxModule::GetSDKVersion(acfUInt64* oSDKVersion) const
{
  return mGetSDKVersion(oSDKVersion);
}
} // namespace aaxhost
