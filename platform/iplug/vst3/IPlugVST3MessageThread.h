#pragma once
// A thread of the plug-in's own for the calls to the host that wait until the host's own call is
// over. A Linux host serves the plug-in a run loop only while an editor of it is open, and a host
// may hold its locks while it calls the plug-in (Ardour holds its process lock around a program
// change or a state load, and its restartComponent takes that lock): so such calls are made here,
// where the plug-in holds nothing, once every interval, as plug-ins on other frameworks keep a
// message thread for them.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace iplug
{

class IPlugVST3MessageThread
{
public:
  // Starts the thread, which calls tick once every interval until the object goes.
  IPlugVST3MessageThread(std::function<void()> tick, std::chrono::milliseconds interval);
  // Waits for a tick under way to end: the caller must not hold what the tick's host call takes.
  ~IPlugVST3MessageThread();
  IPlugVST3MessageThread(const IPlugVST3MessageThread&) = delete;
  IPlugVST3MessageThread& operator=(const IPlugVST3MessageThread&) = delete;

private:
  void Run();

  const std::function<void()> mTick;
  const std::chrono::milliseconds mInterval;
  std::mutex mMutex;
  std::condition_variable mStopRequested;
  bool mStop = false;
  std::thread mThread; // last: it starts once everything it reads is in place
};

} // namespace iplug
