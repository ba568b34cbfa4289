// What the Windows loader does for a DLL: calls its entry point with the module's instance handle
// when the module is loaded and again when it is unloaded.

#include <dlfcn.h>

#include "windows.h"

BOOL WINAPI DllMain(HINSTANCE hDllInst, DWORD fdwReason, LPVOID reserved);

namespace
{
HINSTANCE ThisModule()
{
  Dl_info info = {};
  return dladdr(reinterpret_cast<void*>(&ThisModule), &info) ? info.dli_fbase : nullptr;
}

__attribute__((constructor)) void AttachModule() { DllMain(ThisModule(), DLL_PROCESS_ATTACH, nullptr); }
__attribute__((destructor)) void DetachModule() { DllMain(ThisModule(), DLL_PROCESS_DETACH, nullptr); }
} // namespace
