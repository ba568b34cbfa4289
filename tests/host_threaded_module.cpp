// A plug-in module with a thread of its own, started when the host enters it, as a module may:
// it hands every entry point on to the Evenlane module, and its thread only waits, open to any
// signal the process is sent that it does not block.

#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

namespace {

void* Wait(void*) {
  for (;;)
    pause();
}

void* Evenlane() {
  static void* const module = dlopen(EVENLANE_VST3_MODULE, RTLD_NOW | RTLD_LOCAL);
  return module;
}

template <typename Function>
Function Forwarded(const char* name) {
  return reinterpret_cast<Function>(Evenlane() ? dlsym(Evenlane(), name) : nullptr);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) bool ModuleEntry(void*) {
  pthread_t thread;
  if (pthread_create(&thread, nullptr, Wait, nullptr) != 0)
    return false;
  pthread_detach(thread);
  const auto entry = Forwarded<bool (*)(void*)>("ModuleEntry");
  return entry && entry(Evenlane());
}

__attribute__((visibility("default"))) bool ModuleExit() {
  const auto exit = Forwarded<bool (*)()>("ModuleExit");
  return exit && exit();
}

__attribute__((visibility("default"))) void* GetPluginFactory() {
  const auto factory = Forwarded<void* (*)()>("GetPluginFactory");
  return factory ? factory() : nullptr;
}
}
