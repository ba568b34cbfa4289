#pragma once
// Included once by the plug-in's main source: defines the creation entry for
// the class named by PLUG_CLASS_NAME.

#include "mutex.h"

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

} // namespace iplug
