// The module's exports: each hands over to the library's routine of the same purpose.
#include "ACFEntry.h"

#include "AAX_Init.h"

// AAXRegisterPlugin turns ResultError and std::exception failures into result codes, so those do
// not cross this extern "C" boundary.
ACFAPI ACFRESULT ACFRegisterPlugin(IACFUnknown* pUnkHost, IACFPluginDefinition** ppPluginDefinition)
{
  return AAXRegisterPlugin(pUnkHost, ppPluginDefinition);
}

ACFAPI ACFRESULT ACFRegisterComponent(IACFUnknown* pUnkHost, acfUInt32 index,
                                      IACFComponentDefinition** ppComponentDefinition)
{
  // Answers ACF_E_NOTIMPL; the effect's objects come from its creation callbacks instead.
  return AAXRegisterComponent(pUnkHost, index, ppComponentDefinition);
}

ACFAPI ACFRESULT ACFGetClassFactory(IACFUnknown* pUnkHost, acfCLSID clsid, acfIID iid, void** ppOut)
{
  return AAXGetClassFactory(pUnkHost, clsid, iid, ppOut);
}

ACFAPI ACFRESULT ACFCanUnloadNow(IACFUnknown* pUnkHost)
{
  // ACF_OK only while no object made by a creation callback is alive.
  return AAXCanUnloadNow(pUnkHost);
}

ACFAPI ACFRESULT ACFStartup(IACFUnknown* pUnkHost)
{
  // Gives the host's services to the whole module until ACFShutdown.
  return AAXStartup(pUnkHost);
}

ACFAPI ACFRESULT ACFShutdown(IACFUnknown* pUnkHost)
{
  return AAXShutdown(pUnkHost);
}

ACFAPI ACFRESULT ACFGetSDKVersion(acfUInt64* oSDKVersion)
{
  // Reports kAAXLibraryVersion.
  return AAXGetSDKVersion(oSDKVersion);
}
