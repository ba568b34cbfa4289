#pragma once
// A plug-in's place on the process's message thread. The thread calls the plug-in through a
// reference counted for the call, taken only while the plug-in lives: so the plug-in may end
// (terminate, its last release) from any thread, under any lock of the host's, or from inside a
// host call the thread makes, without waiting for that call, and the call still finds it.

#include <mutex>

namespace iplug
{
class IPlugVST3;

class IPlugVST3MessageLink
{
public:
  explicit IPlugVST3MessageLink(IPlugVST3& plug) : mPlug(&plug) {}
  IPlugVST3MessageLink(const IPlugVST3MessageLink&) = delete;
  IPlugVST3MessageLink& operator=(const IPlugVST3MessageLink&) = delete;

  // The message thread: tells the host what the plug-in has to tell it; false once the plug-in
  // has ended.
  bool Tick();
  // Any thread, as the plug-in ends: no tick calls it from now on. Waits only for a tick that is
  // taking its reference, which calls nothing while it does.
  void Unlink();

private:
  std::mutex mMutex;
  IPlugVST3* mPlug; // null once unlinked
};

} // namespace iplug
