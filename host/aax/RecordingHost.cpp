/*
 * Keeps every assertion report and trace message the plug-in sends, and answers the module's
 * interface queries with the host's own parts.
 */
#include "RecordingHost.h"

namespace aaxhost
{
AAX_Result RecordingHostServices::HandleAssertFailure(const char* inFile, int32_t inLine, const char* inNote,
                                                      int32_t inFlags)
{
  // A null file or note is stored as an empty string, since a std::string cannot be built from
  // null.
  mAssertReports.push_back({inFile ? inFile : "", inLine, inNote ? inNote : "", inFlags});
  return AAX_SUCCESS;
}

AAX_Result RecordingHostServices::Trace(int32_t inPriority, const char* inMessage)
{
  mTraceMessages.push_back({inPriority, inMessage ? inMessage : ""});
  return AAX_SUCCESS;
}

ACFRESULT RecordingHost::QueryInterface(acfIID inIID, void** outInterface)
{
  if (!outInterface)
    return ACF_E_POINTER;
  *outInterface = nullptr;
  if (inIID == IID_IAAXCollectionV1)
    *outInterface = static_cast<AAX_ICollection*>(&mCollection);
  else if (inIID == IID_IAAXHostServicesV1 && mOffersServices)
    *outInterface = static_cast<AAX_IHostServices*>(&mServices);
  else if (inIID == IID_IACFPluginDefinition)
    *outInterface = static_cast<IACFPluginDefinition*>(this);
  return *outInterface ? ACF_OK : ACF_E_NOINTERFACE;
}
} // namespace aaxhost
