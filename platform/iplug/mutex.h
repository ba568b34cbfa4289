#pragma once
#include <pthread.h>

// Recursive mutex in the manner of WDL's: statically initialised, so a
// function-static instance needs no run-time set-up; a thread may lock it again.
class WDL_Mutex
{
public:
  WDL_Mutex() = default;
  WDL_Mutex(const WDL_Mutex&) = delete;
  WDL_Mutex& operator=(const WDL_Mutex&) = delete;
  ~WDL_Mutex() { pthread_mutex_destroy(&mMutex); }

  void Enter() { pthread_mutex_lock(&mMutex); }
  void Leave() { pthread_mutex_unlock(&mMutex); }

private:
  pthread_mutex_t mMutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
};

// Holds a WDL_Mutex for the lifetime of the scope, also when it is left by an exception.
class WDL_MutexLock
{
public:
  explicit WDL_MutexLock(WDL_Mutex* pMutex) : mMutex(pMutex) { mMutex->Enter(); }
  WDL_MutexLock(const WDL_MutexLock&) = delete;
  WDL_MutexLock& operator=(const WDL_MutexLock&) = delete;
  ~WDL_MutexLock() { mMutex->Leave(); }

private:
  WDL_Mutex* mMutex;
};
