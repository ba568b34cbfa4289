#pragma once
// Included once by the plug-in's main source: defines the creation entry for
// the class named by PLUG_CLASS_NAME, and in the AAX build the effect's creation callback
// that reaches it (the VST3 factory's is in the plug-in's entry source).

#include "mutex.h"

#if defined AAX_API
  #include "windows.h"

// The module's instance handle, which the DLL entry point receives (the same at every call) and
// the editor reads to find its resources.
HINSTANCE gHINSTANCE = nullptr;

BOOL WINAPI DllMain(HINSTANCE hDllInst, DWORD, LPVOID)
{
  gHINSTANCE = hDllInst;
  return 1;
}
#endif

namespace iplug
{

Plugin* MakePlug(const InstanceInfo& info)
{
  // Hosts may create instances on several threads at once; construct them one
  // after the other. A function-static lock is made exactly once, thread-safely.
  static WDL_Mutex sMutex;
  WDL_MutexLock lock(&sMutex);
  return new PLUG_CLASS_NAME(info);
}

#if defined AAX_API
AAX_IEffectParameters* AAX_CALLBACK AAX_CIPlugParameters::Create()
{
  return MakePlug(InstanceInfo());
}
#endif

} // namespace iplug
