#include "IPlugVST3MessageThread.h"

#include <algorithm>
#include <csignal>

#include <pthread.h>

#include "IPlugConstants.h"

namespace iplug
{

void IPlugVST3MessageThread::Add(Tick tick)
{
  // Made with the first plug-in and gone with the module, which is what joins it.
  static IPlugVST3MessageThread thread{std::chrono::milliseconds(IDLE_TIMER_RATE_MS)};
  {
    std::lock_guard<std::mutex> lock(thread.mMutex);
    thread.mAdded.push_back(std::move(tick));
    if (!thread.mThread.joinable())
      thread.mThread = std::thread([] { thread.Run(); });
  }
  thread.mWake.notify_one();
}

IPlugVST3MessageThread::IPlugVST3MessageThread(std::chrono::milliseconds interval)
: mInterval(interval)
{
}

IPlugVST3MessageThread::~IPlugVST3MessageThread()
{
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mStop = true;
  }
  mWake.notify_one();
  if (!mThread.joinable())
    return;
  // A host may end the process from inside a call the thread made: it cannot wait for itself.
  if (mThread.get_id() == std::this_thread::get_id())
    mThread.detach();
  else
    mThread.join();
}

void IPlugVST3MessageThread::Run()
{
  // The host's own threads take its stop signals: a handler of the host's running here could
  // find the host half way through what it does with them.
  sigset_t stops;
  sigemptyset(&stops);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
    sigaddset(&stops, signal);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);

  std::list<Tick> ticks;
  std::unique_lock<std::mutex> lock(mMutex);
  auto next = std::chrono::steady_clock::now() + mInterval;
  while (!mStop)
  {
    // With no plug-in to serve, the thread sleeps until one comes.
    if (ticks.empty() && mAdded.empty())
    {
      mWake.wait(lock, [this] { return mStop || !mAdded.empty(); });
      next = std::chrono::steady_clock::now() + mInterval;
      continue;
    }
    if (mWake.wait_until(lock, next, [this] { return mStop; }))
      break;
    ticks.splice(ticks.end(), mAdded);
    // The ticks call the host with no lock of the plug-ins' held.
    lock.unlock();
    ticks.remove_if([](Tick& tick) { return !tick(); });
    lock.lock();
    next = std::max(next + mInterval, std::chrono::steady_clock::now());
  }
}

} // namespace iplug
