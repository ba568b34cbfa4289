/*
 * Loads a VST3 module's shared object and checks that it exports GetPluginFactory, ModuleEntry and
 * ModuleExit. It then enters the module and adopts its factory; the destructor undoes these steps
 * in reverse.
 */
#include "PluginModule.h"

#include "ModulePath.h"

#include "public.sdk/source/main/moduleentry.h"

#include <dlfcn.h>

namespace evenlane::host {

std::string DefaultModulePath() { return ModuleBesideProgram("Evenlane.vst3"); }

Status PluginModule::Load(const std::string& path, std::unique_ptr<PluginModule>& module) {
  std::unique_ptr<PluginModule> loaded(new PluginModule);
  // From here on, loaded owns the handle, so every early return closes it through the destructor,
  // which calls ModuleExit only once mEntered is set.
  EVENLANE_RETURN_IF_ERROR(OpenModule(path, loaded->mHandle, loaded->mPath));
  const std::string what = CannotLoad(loaded->mPath);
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

  // If ModuleEntry refuses, ModuleExit is called here, because mEntered stays false and the
  // destructor would skip it.
  if (!entry(loaded->mHandle)) {
    exit();
    return Status::Error(what + "its ModuleEntry refused to load");
  }
  loaded->mEntered = true;
  // A null factory fails after mEntered is set, so the destructor still calls ModuleExit.
  loaded->mFactory = Steinberg::IPtr<Steinberg::IPluginFactory>::adopt(getFactory());
  if (!loaded->mFactory)
    return Status::Error(what + "GetPluginFactory returned no factory");
  module = std::move(loaded);
  return Status::Ok();
}

PluginModule::~PluginModule() {
  // The factory is released while the module's code is still loaded, before ModuleExit and
  // dlclose.
  mFactory = Steinberg::IPtr<Steinberg::IPluginFactory>();
  if (mEntered) {
    if (auto exit = reinterpret_cast<ModuleExitFunc>(dlsym(mHandle, "ModuleExit")))
      exit();
  }
  if (mHandle)
    dlclose(mHandle);
}

} // namespace evenlane::host
