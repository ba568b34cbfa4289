#pragma once
// The module's load and unload entries and the two hooks of the module that they call.
// Linux hosts call ModuleEntry and ModuleExit; bundleEntry and bundleExit are the same entries
// under the names other platforms' hosts use. All four share one count of loads.

#include "pluginterfaces/base/funknown.h"

// Defined by the module: run when the first reference to it is taken and when the last goes.
bool InitModule();
bool DeinitModule();

extern "C" {
SMTG_EXPORT_SYMBOL bool ModuleEntry(void* sharedLibraryHandle);
SMTG_EXPORT_SYMBOL bool ModuleExit();
SMTG_EXPORT_SYMBOL bool bundleEntry(void* bundleRef);
SMTG_EXPORT_SYMBOL bool bundleExit();
}

using ModuleEntryFunc = bool (*)(void*);
using ModuleExitFunc = bool (*)();
