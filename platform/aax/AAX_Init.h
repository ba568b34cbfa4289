#pragma once
// The library's registration routines behind the module's entry points, and the one function
// every AAX plug-in provides: the description of its effect.
#include "AAX.h"
#include "ACFBase.h"

class AAX_ICollection;

// Provided by the plug-in: adds its effect to the collection; called once per registration.
AAX_Result DescribeEffect(AAX_ICollection* inCollection);

// Version of this library, reported to the host: major in bits 16 to 31, minor in bits 8 to 15.
constexpr acfUInt64 kAAXLibraryVersion = 0x00020600;

// Describes the plug-in into the host's collection. Any failure, returned or raised, is logged
// through the host's services and returned; on success the host's filled definition is handed back.
ACFRESULT AAXRegisterPlugin(IACFUnknown* pUnkHost, IACFPluginDefinition** ppPluginDefinition);
// Components and class factories are not offered: every object comes from the effect's creation callbacks.
ACFRESULT AAXRegisterComponent(IACFUnknown* pUnkHost, acfUInt32 index, IACFComponentDefinition** ppComponentDefinition);
ACFRESULT AAXGetClassFactory(IACFUnknown* pUnkHost, acfCLSID clsid, acfIID iid, void** ppOut);
// ACF_OK when no object made by a creation callback is alive, ACF_FALSE otherwise.
ACFRESULT AAXCanUnloadNow(IACFUnknown* pUnkHost);
// Start-up takes the host's services for diagnostics; shut-down lets them go.
ACFRESULT AAXStartup(IACFUnknown* pUnkHost);
ACFRESULT AAXShutdown(IACFUnknown* pUnkHost);
ACFRESULT AAXGetSDKVersion(acfUInt64* oSDKVersion);
