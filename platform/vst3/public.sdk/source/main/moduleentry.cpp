// The module's load and unload entries: the first load runs the module's InitModule hook,
// the last unload its DeinitModule hook.

#include "public.sdk/source/main/moduleentry.h"

#include <atomic>

namespace {
std::atomic<int> gBundleRefCount{0};
} // namespace

extern "C" {

SMTG_EXPORT_SYMBOL bool bundleEntry(void* /*bundleRef*/) {
  if (++gBundleRefCount == 1)
    return InitModule();
  return true;
}

// An exit without a matching entry is refused and changes nothing.
SMTG_EXPORT_SYMBOL bool bundleExit() {
  int count = gBundleRefCount.load();
  do {
    if (count <= 0)
      return false;
  } while (!gBundleRefCount.compare_exchange_weak(count, count - 1));
  if (count == 1)
    DeinitModule();
  return true;
}

} // extern "C"
