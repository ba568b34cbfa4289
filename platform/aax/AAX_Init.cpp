/*
 * Runs the plug-in's registration. The host's services are installed only for the length of the
 * call, the host's unknown is wrapped as a collection, and DescribeEffect is called. Any
 * ResultError or std::exception is turned into a traced result code. On success the host's own
 * definition is returned. Startup and shutdown set the services for the whole module, and
 * ScopedHostServices puts that setting back after each registration.
 */
#include "AAX_Init.h"

#include "AAX_CHostServices.h"
#include "AAX_CLiveObject.h"
#include "AAX_Exception.h"
#include "AAX_VCollection.h"

namespace
{
// The host that registers the plug-in receives its diagnostics for the length of the call.
class ScopedHostServices
{
public:
  // Saves the current services before replacing them, so that a registration inside a started
  // module leaves the start-up services in place when it ends.
  explicit ScopedHostServices(IACFUnknown* pUnkHost)
    : mPrevious(AAX_CHostServices::Get())
  {
    AAX_CHostServices::Set(pUnkHost);
  }
  // Runs on every way out of AAXRegisterPlugin, including the returns from the catch blocks.
  ~ScopedHostServices() { AAX_CHostServices::Restore(mPrevious); }
  ScopedHostServices(const ScopedHostServices&) = delete;
  ScopedHostServices& operator=(const ScopedHostServices&) = delete;

private:
  AAX_IHostServices* mPrevious;
};
} // namespace

ACFRESULT AAXRegisterPlugin(IACFUnknown* pUnkHost, IACFPluginDefinition** ppPluginDefinition)
{
  // The out-pointer is checked and cleared first, so any failure below leaves the host holding
  // null.
  if (!ppPluginDefinition)
    return ACF_E_POINTER;
  *ppPluginDefinition = nullptr;
  // Declared before the collection, so it is destroyed after it, and traces from the catch blocks
  // still reach pUnkHost.
  ScopedHostServices services(pUnkHost);
  AAX_VCollection collection(pUnkHost);
  try
  {
    // Assigning through AAX_CheckedResult turns a failing returned code into a thrown ResultError,
    // so returned and raised failures both end in the catch blocks.
    AAX_CheckedResult result;
    result = DescribeEffect(&collection);
  }
  catch (const AAX::Exception::ResultError& error)
  {
    AAX_CHostServices::Trace(AAX_eTracePriority_Critical, "AAXRegisterPlugin exception caught: %s", error.what());
    // The host gets the failing code itself, not a generic one.
    return error.Result();
  }
  catch (const std::exception& error)
  {
    // Nothing may leave the module's entry point; the host sees a failed registration.
    AAX_CHostServices::Trace(AAX_eTracePriority_Critical, "AAXRegisterPlugin exception caught: %s", error.what());
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  }
  *ppPluginDefinition = collection.GetIUnknown();
  return ACF_OK;
}

// All arguments are ignored; the out-pointer is cleared only when one is given.
ACFRESULT AAXRegisterComponent(IACFUnknown*, acfUInt32, IACFComponentDefinition** ppComponentDefinition)
{
  if (ppComponentDefinition)
    *ppComponentDefinition = nullptr;
  return ACF_E_NOTIMPL;
}

ACFRESULT AAXGetClassFactory(IACFUnknown*, acfCLSID, acfIID, void** ppOut)
{
  if (ppOut)
    *ppOut = nullptr;
  return ACF_E_NOTIMPL;
}

ACFRESULT AAXCanUnloadNow(IACFUnknown*)
{
  // AAX_CLiveObject keeps the count of living objects made by the creation callbacks.
  return AAX_CLiveObject::Count() == 0 ? ACF_OK : ACF_FALSE;
}

ACFRESULT AAXStartup(IACFUnknown* pUnkHost)
{
  // This has no matching restore; AAXShutdown clears the setting.
  AAX_CHostServices::Set(pUnkHost);
  return ACF_OK;
}

ACFRESULT AAXShutdown(IACFUnknown*)
{
  AAX_CHostServices::Set(nullptr);
  return ACF_OK;
}

ACFRESULT AAXGetSDKVersion(acfUInt64* oSDKVersion)
{
  // The version is written only through a non-null pointer.
  if (!oSDKVersion)
    return ACF_E_POINTER;
  *oSDKVersion = kAAXLibraryVersion;
  return ACF_OK;
}
