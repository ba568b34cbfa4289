// The module's load and unload entries: the first load runs the module's InitModule hook,
// the last unload its DeinitModule hook.

#include "public.sdk/source/main/moduleentry.h"

#include <atomic>

namespace {
std::atomic<int> gModuleRefCount{0};

bool Enter() {
  if (++gModuleRefCount == 1)
    return InitModule();
  return true;
}

// An exit without a matching entry is refused and changes nothing.
bool Leave() {
  int count = gModuleRefCount.load();
  do {
    if (count <= 0)
      return false;
  } while (!gModuleRefCount.compare_exchange_weak(count, count - 1));
  if (count == 1)
    DeinitModule();
  return true;
}
} // namespace

extern "C" {

SMTG_EXPORT_SYMBOL bool ModuleEntry(void* /*sharedLibraryHandle*/) { return Enter(); }
SMTG_EXPORT_SYMBOL bool ModuleExit() { return Leave(); }
SMTG_EXPORT_SYMBOL bool bundleEntry(void* /*bundleRef*/) { return Enter(); }
SMTG_EXPORT_SYMBOL bool bundleExit() { return Leave(); }

} // extern "C"
