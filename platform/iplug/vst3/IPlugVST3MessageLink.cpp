#include "IPlugVST3MessageLink.h"

#include "IPlugVST3.h"

namespace iplug
{

bool IPlugVST3MessageLink::Tick()
{
  IPlugVST3* pPlug = nullptr;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mPlug)
      return false;
    // A plug-in whose count reached zero is going: its last release unlinks it at once.
    if (!mPlug->TryAddRef())
      return true;
    pPlug = mPlug;
  }
  pPlug->AnnounceParamValuesChanged();
  // The host may have let go of the plug-in meanwhile: this may be the last reference.
  pPlug->release();
  return true;
}

void IPlugVST3MessageLink::Unlink()
{
  std::lock_guard<std::mutex> lock(mMutex);
  mPlug = nullptr;
}

} // namespace iplug
