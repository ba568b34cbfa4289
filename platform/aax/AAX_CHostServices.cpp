/*
 * Keeps the current host's services in one process-wide atomic pointer. Set fills it from a host's
 * unknown, and Restore puts back a pointer taken earlier with Get. The reporting functions read
 * that pointer and drop their report while it is null.
 */
#include "AAX_CHostServices.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "AAX_IHostServices.h"
#include "ACFBase.h"

namespace
{
std::atomic<AAX_IHostServices*> sHostServices{nullptr};
}

void AAX_CHostServices::Set(IACFUnknown* pUnkHost)
{
  void* services = nullptr;
  // A failed query may leave its output set, so that output is reset to null.
  if (pUnkHost && pUnkHost->QueryInterface(IID_IAAXHostServicesV1, &services) != ACF_OK)
    services = nullptr;
  sHostServices.store(static_cast<AAX_IHostServices*>(services));
}

AAX_IHostServices* AAX_CHostServices::Get()
{
  return sHostServices.load();
}

void AAX_CHostServices::Restore(AAX_IHostServices* inServices)
{
  sHostServices.store(inServices);
}

void AAX_CHostServices::HandleAssertFailure(const char* inFile, int32_t inLine, const char* inNote, int32_t inFlags)
{
  if (AAX_IHostServices* services = Get())
    services->HandleAssertFailure(inFile, inLine, inNote, inFlags);
}

void AAX_CHostServices::Trace(int32_t inPriority, const char* inFormat, ...)
{
  AAX_IHostServices* services = Get();
  if (!services)
    return;
  // vsnprintf cuts a longer message to 1023 characters plus the terminator.
  char message[1024];
  va_list args;
  va_start(args, inFormat);
  vsnprintf(message, sizeof(message), inFormat, args);
  va_end(args);
  services->Trace(inPriority, message);
}
