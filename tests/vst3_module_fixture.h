/*
 * Opens the built VST3 module with dlopen, the way a host does, and resolves the factory getter
 * and the Linux entry and exit hooks by name. Loaded reports whether the library and all three
 * symbols were found. The wrappers call through their pointers without checks, so a test must
 * confirm Loaded first, as the factory fixture's SetUp does. The handle is closed when the object
 * goes, and copying is deleted so that it is closed only once.
 */
#pragma once
// The built VST3 module, opened with dlopen as a host opens it.

#include "pluginterfaces/base/ipluginbase.h"
#include "public.sdk/source/main/moduleentry.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

class VST3Module {
public:
  VST3Module() {
    mHandle = dlopen(EVENLANE_VST3_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (!mHandle)
      return;
    mGetFactory = reinterpret_cast<GetFactoryProc>(dlsym(mHandle, "GetPluginFactory"));
    mEntry = reinterpret_cast<ModuleEntryFunc>(dlsym(mHandle, "ModuleEntry"));
    mExit = reinterpret_cast<ModuleExitFunc>(dlsym(mHandle, "ModuleExit"));
  }
  ~VST3Module() {
    if (mHandle)
      dlclose(mHandle);
  }
  VST3Module(const VST3Module&) = delete;
  VST3Module& operator=(const VST3Module&) = delete;

  bool Loaded() const { return mHandle && mGetFactory && mEntry && mExit; }
  Steinberg::IPluginFactory* GetPluginFactory() const { return mGetFactory(); }
  bool Entry() const { return mEntry(mHandle); }
  bool Exit() const { return mExit(); }
  void* Symbol(const char* name) const { return dlsym(mHandle, name); }

private:
  void* mHandle = nullptr;
  GetFactoryProc mGetFactory = nullptr;
  ModuleEntryFunc mEntry = nullptr;
  ModuleExitFunc mExit = nullptr;
};
