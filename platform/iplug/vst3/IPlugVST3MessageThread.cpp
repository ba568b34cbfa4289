#include "IPlugVST3MessageThread.h"

#include <algorithm>
#include <csignal>

#include <pthread.h>

namespace iplug
{

IPlugVST3MessageThread::IPlugVST3MessageThread(std::function<void()> tick, std::chrono::milliseconds interval)
: mTick(std::move(tick))
, mInterval(interval)
, mThread([this] { Run(); })
{
}

IPlugVST3MessageThread::~IPlugVST3MessageThread()
{
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mStop = true;
  }
  mStopRequested.notify_one();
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

  std::unique_lock<std::mutex> lock(mMutex);
  auto next = std::chrono::steady_clock::now() + mInterval;
  while (!mStopRequested.wait_until(lock, next, [this] { return mStop; }))
  {
    // The tick calls the host with no lock of the plug-in's held.
    lock.unlock();
    mTick();
    lock.lock();
    next = std::max(next + mInterval, std::chrono::steady_clock::now());
  }
}

} // namespace iplug
