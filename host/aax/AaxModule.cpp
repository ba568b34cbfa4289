/*
 * Loads an AAX module's shared object through OpenModule and resolves its seven ACF entry points
 * by name. It then runs the module's start-up with the host's unknown. The forwarding methods pass
 * that same host pointer into each entry point that takes one. The destructor shuts the module
 * down only if its start-up succeeded, and closes the handle after that.
 */
#include "AaxModule.h"

#include <dlfcn.h>

#include "ModulePath.h"

namespace aaxhost
{
namespace
{
// Looks up one symbol and appends its name to a comma-separated list when it is absent. For
// example, two missing symbols give "ACFStartup, ACFShutdown".
template <typename Proc>
bool Find(void* handle, const char* name, Proc& proc, std::string& missing)
{
  proc = reinterpret_cast<Proc>(dlsym(handle, name));
  if (!proc)
    missing += missing.empty() ? name : std::string(", ") + name;
  return proc != nullptr;
}
} // namespace

std::string DefaultAaxModulePath()
{
  return evenlane::host::ModuleBesideProgram("Evenlane.aaxplugin");
}

evenlane::host::Status AaxModule::Load(const std::string& path, IACFUnknown* host, std::unique_ptr<AaxModule>& module)
{
  using evenlane::host::Status;
  std::unique_ptr<AaxModule> loaded(new AaxModule);
  loaded->mHost = host;
  EVENLANE_RETURN_IF_ERROR(evenlane::host::OpenModule(path, loaded->mHandle, loaded->mPath));
  const std::string what = evenlane::host::CannotLoad(loaded->mPath);
  std::string missing;
  // All seven lookups run before any check, so the message names every export that is absent, not
  // just the first.
  Find(loaded->mHandle, "ACFRegisterPlugin", loaded->mRegisterPlugin, missing);
  Find(loaded->mHandle, "ACFRegisterComponent", loaded->mRegisterComponent, missing);
  Find(loaded->mHandle, "ACFGetClassFactory", loaded->mGetClassFactory, missing);
  Find(loaded->mHandle, "ACFCanUnloadNow", loaded->mCanUnloadNow, missing);
  Find(loaded->mHandle, "ACFStartup", loaded->mStartup, missing);
  Find(loaded->mHandle, "ACFShutdown", loaded->mShutdown, missing);
  Find(loaded->mHandle, "ACFGetSDKVersion", loaded->mGetSDKVersion, missing);
  if (!missing.empty())
    return Status::Error(what + "it is not an AAX module: it does not export " + missing);
  // Start-up runs only once every entry point is found. If it fails, mStarted stays false, so the
  // destructor, which runs as loaded goes out of scope, closes the handle without calling
  // shutdown.
  const ACFRESULT started = loaded->mStartup(host);
  if (started != ACF_OK)
    return Status::Error(what + "its start-up failed with " + std::to_string(started));
  loaded->mStarted = true;
  module = std::move(loaded);
  return Status::Ok();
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
