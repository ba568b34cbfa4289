#pragma once
// The seven entry points an AAX module exports; a host finds them by name.
#include "ACFBase.h"

#define ACFAPI extern "C" __attribute__((visibility("default")))

ACFAPI ACFRESULT ACFRegisterPlugin(IACFUnknown* pUnkHost, IACFPluginDefinition** ppPluginDefinition);
ACFAPI ACFRESULT ACFRegisterComponent(IACFUnknown* pUnkHost, acfUInt32 index,
                                      IACFComponentDefinition** ppComponentDefinition);
ACFAPI ACFRESULT ACFGetClassFactory(IACFUnknown* pUnkHost, acfCLSID clsid, acfIID iid, void** ppOut);
ACFAPI ACFRESULT ACFCanUnloadNow(IACFUnknown* pUnkHost);
ACFAPI ACFRESULT ACFStartup(IACFUnknown* pUnkHost);
ACFAPI ACFRESULT ACFShutdown(IACFUnknown* pUnkHost);
ACFAPI ACFRESULT ACFGetSDKVersion(acfUInt64* oSDKVersion);

// Signatures of the entry points, for a host that looks them up in a loaded module.
using ACFRegisterPluginProc = ACFRESULT (*)(IACFUnknown*, IACFPluginDefinition**);
using ACFRegisterComponentProc = ACFRESULT (*)(IACFUnknown*, acfUInt32, IACFComponentDefinition**);
using ACFGetClassFactoryProc = ACFRESULT (*)(IACFUnknown*, acfCLSID, acfIID, void**);
using ACFCanUnloadNowProc = ACFRESULT (*)(IACFUnknown*);
using ACFStartupProc = ACFRESULT (*)(IACFUnknown*);
using ACFShutdownProc = ACFRESULT (*)(IACFUnknown*);
using ACFGetSDKVersionProc = ACFRESULT (*)(acfUInt64*);
