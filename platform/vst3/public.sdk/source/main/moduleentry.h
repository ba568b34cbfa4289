#pragma once
// The module's load and unload entries and the two hooks of the module that they call.

#include "pluginterfaces/base/funknown.h"

// Defined by the module: run when the first reference to it is taken and when the last goes.
bool InitModule();
bool DeinitModule();

extern "C" {
SMTG_EXPORT_SYMBOL bool bundleEntry(void* bundleRef);
SMTG_EXPORT_SYMBOL bool bundleExit();
}

using BundleEntryFunc = bool (*)(void*);
using BundleExitFunc = bool (*)();
