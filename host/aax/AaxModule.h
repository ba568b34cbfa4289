#pragma once
// An AAX module loaded as a host loads it: the seven entry points looked up by name, started
// with the host's unknown, and shut down and unloaded when the object goes. Objects the module
// made must be gone before then.
#include <memory>
#include <string>

#include "ACFEntry.h"

namespace aaxhost
{
class AaxModule
{
public:
  // path: the module's shared object, or its bundle directory (NAME.aaxplugin).
  // On failure returns null and says why in one line.
  static std::unique_ptr<AaxModule> Load(const std::string& path, IACFUnknown* host, std::string& error);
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

// A bundle directory NAME.aaxplugin names its Contents/x86_64-linux/NAME.so; any other path stays.
std::string ResolveAaxModulePath(const std::string& path);
// The module built beside the running program: Evenlane.aaxplugin/Contents/x86_64-linux/Evenlane.so.
std::string DefaultAaxModulePath();
} // namespace aaxhost
