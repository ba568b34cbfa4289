#pragma once
// A VST3 module loaded with dlopen: its load entry called, its factory held, and both undone
// in reverse order when the module goes. Instances made from the factory must go first.

#include "Status.h"

#include "pluginterfaces/base/ipluginbase.h"

#include <memory>
#include <string>

namespace evenlane::host {

class PluginModule {
public:
  // path: the module's shared object, or its bundle directory (NAME.vst3).
  static Status Load(const std::string& path, std::unique_ptr<PluginModule>& module);
  ~PluginModule();
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  Steinberg::IPluginFactory* Factory() const { return mFactory.get(); }
  const std::string& Path() const { return mPath; }

private:
  PluginModule() = default;

  std::string mPath;
  void* mHandle = nullptr;
  bool mEntered = false;
  Steinberg::IPtr<Steinberg::IPluginFactory> mFactory;
};

// The module built beside this program: Evenlane.vst3/Contents/<arch>-linux/Evenlane.so.
std::string DefaultModulePath();

} // namespace evenlane::host
