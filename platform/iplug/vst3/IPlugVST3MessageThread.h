#pragma once
// One thread of the plug-ins' own, for the whole process, for the calls to the host that wait
// until the host's own call is over. A Linux host serves a plug-in a run loop only while an editor
// of it is open, and a host may hold its locks while it calls the plug-in (Ardour holds its process
// lock around a program change or a state load, and its restartComponent takes that lock): so such
// calls are made here, where the plug-in holds nothing, once every interval, as plug-ins on other
// frameworks keep one message thread for them.
//
// Nothing waits for a tick: a plug-in leaves by having its tick return false, and the thread is
// joined only when the module goes.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace iplug
{

class IPlugVST3MessageThread
{
public:
  // What the thread calls every interval; it is called no more once it returns false.
  using Tick = std::function<bool()>;

  // Any thread: the process's thread, started with the first tick, calls tick from the next
  // interval on.
  static void Add(Tick tick);

  IPlugVST3MessageThread(const IPlugVST3MessageThread&) = delete;
  IPlugVST3MessageThread& operator=(const IPlugVST3MessageThread&) = delete;

private:
  explicit IPlugVST3MessageThread(std::chrono::milliseconds interval);
  // As the module goes: waits for a tick under way (unless called from inside one).
  ~IPlugVST3MessageThread();
  void Run();

  const std::chrono::milliseconds mInterval;
  std::mutex mMutex;
  std::condition_variable mWake;
  bool mStop = false;
  // Handed to the thread at its next turn; made by the thread that adds them, so that the thread
  // allocates nothing while a host's audio thread may count that.
  std::list<Tick> mAdded;
  std::thread mThread;
};

} // namespace iplug
