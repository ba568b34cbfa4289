#pragma once
// The plug-in side's access to the host services of the current host; reports are dropped
// while no host has provided services.
#include "AAX.h"

class IACFUnknown;
class AAX_IHostServices;

enum AAX_ETracePriority : int32_t
{
  AAX_eTracePriority_Critical = 0,
  AAX_eTracePriority_Normal = 2,
};

class AAX_CHostServices
{
public:
  // Takes the services that the host's unknown offers; null (or a host without them) drops reports.
  static void Set(IACFUnknown* pUnkHost);
  static AAX_IHostServices* Get();
  // Puts back services taken earlier with Get.
  static void Restore(AAX_IHostServices* inServices);
  static void HandleAssertFailure(const char* inFile, int32_t inLine, const char* inNote, int32_t inFlags);
  static void Trace(int32_t inPriority, const char* inFormat, ...) __attribute__((format(printf, 2, 3)));
};

// Reports a failed condition to the host and carries on.
#define AAX_ASSERT(condition)                                                                         \
  do                                                                                                  \
  {                                                                                                   \
    if (!(condition))                                                                                 \
      AAX_CHostServices::HandleAssertFailure(__FILE__, __LINE__, #condition, AAX_eAssertFlags_Log);   \
  } while (false)
