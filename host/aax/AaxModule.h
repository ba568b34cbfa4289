#pragma once
// An AAX module loaded as a host loads it: the seven entry points looked up by name, started
// with the host's unknown, and shut down and unloaded when the object goes. Objects the module
// made must be gone before then.
#include <memory>
#include <string>

#include "ACFEntry.h"
#include "Status.h"

namespace aaxhost
{
class AaxModule
{
public:
  // path: the module's shared object, or its bundle directory (NAME.aaxplugin).
  static evenlane::host::Status Load(const std::string& path, IACFUnknown* host, std::unique_ptr<AaxModule>& module);
  ~AaxModule();
  AaxModule(const AaxModule&) = delete;
  AaxModule& operator=(const AaxModule&) = delete;

  ACFRESULT RegisterPlugin(IACFPluginDefinition** ppPluginDefinition) const;
  ACFRESULT RegisterComponent(acfUInt32 index, IACFComponentDefinition** ppComponentDefinition) const;
  ACFRESULT GetClassFactory(acfCLSID clsid, acfIID iid, void** ppOut) const;
  ACFRESULT CanUnloadNow() const;
  ACFRESULT GetSDKVersion(acfUInt64* oSDKVersion) const;
  const std::string& Path() const { return mPath; }

private:
  AaxModule() = default;

  std::string mPath;
  void* mHandle = nullptr;
  IACFUnknown* mHost = nullptr;
  bool mStarted = false;
  ACFRegisterPluginProc mRegisterPlugin = nullptr;
  ACFRegisterComponentProc mRegisterComponent = nullptr;
  ACFGetClassFactoryProc mGetClassFactory = nullptr;
  ACFCanUnloadNowProc mCanUnloadNow = nullptr;
  ACFStartupProc mStartup = nullptr;
  ACFShutdownProc mShutdown = nullptr;
  ACFGetSDKVersionProc mGetSDKVersion = nullptr;
};

// The module built beside the running program: Evenlane.aaxplugin/Contents/<arch>-linux/Evenlane.so.
std::string DefaultAaxModulePath();
} // namespace aaxhost
