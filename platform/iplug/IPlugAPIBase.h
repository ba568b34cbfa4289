#pragma once
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "IPlugPluginBase.h"
#include "IPlugStructs.h"

namespace iplug
{

// What every plug-in format shares: identity, the idle timer, and the way
// parameter values travel between host, processor and editor.
//
// Threads: the editor side (OnParamChangeUI, OnIdle) belongs to the
// user-interface thread, taken to be the thread that created the instance.
// A push to the editor made on any other thread (host automation on the audio
// thread, a nested copy there) is recorded per parameter without lock or
// allocation, and the idle timer on the user-interface thread carries it out,
// in index order, with the value last recorded.
class IPlugAPIBase : public IPluginBase
{
public:
  explicit IPlugAPIBase(const Config& config);

  const char* GetPluginName() const { return mPluginName.c_str(); }
  const char* GetProductName() const { return mProductName.c_str(); }
  const char* GetMfrName() const { return mMfrName.c_str(); }
  const char* GetBundleID() const { return mBundleID.c_str(); }
  // Major version in bits 16 and up, minor in bits 8 to 15, third number in bits 0 to 7.
  int GetPluginVersion() const { return mVersion; }
  // "v1.0.3"
  void GetPluginVersionStr(WDL_String& str) const;
  int GetUniqueID() const { return mUniqueID; }
  int GetMfrID() const { return mMfrID; }
  bool DoesMIDIIn() const { return mDoesMIDIIn; }
  bool DoesMIDIOut() const { return mDoesMIDIOut; }
  bool DoesMPE() const { return mDoesMPE; }
  bool DoesStateChunks() const { return mStateChunks; }
  bool IsInstrument() const { return mPlugType == 1; }
  bool HasUI() const { return mHasUI; }
  bool GetHostResizeEnabled() const { return mHostResize; }

  // Idle work of the editor side; called by OnTimer.
  virtual void OnIdle() {}
  // The idle timer's entry, every IDLE_TIMER_RATE_MS on the user-interface thread.
  void OnTimer();

  // Stores the value, tells the host (unless a recall or a restore on this thread sets it, which
  // the host hears of as a whole afterwards), then runs OnParamChange for it.
  void SetParameterValue(int paramIdx, double normalizedValue);
  // Tells the host that the plug-in changed a parameter; the format overrides it.
  virtual void InformHostOfParamChange(int paramIdx, double normalizedValue);
  // Tells the host that the plug-in set all its values itself (a preset, a state), so that the host
  // reads them again; the format overrides it. AnnounceParamValuesChanged calls it once the
  // values are in place: a host may hold its own locks while it asks for a preset or a state, and
  // its audio thread may be the one that recalls it. False when the host could not be told yet.
  virtual bool InformHostOfParamValuesChanged() { return true; }
  // Tells the host, once, that a recall or a restore set the values since it was last told; what
  // could not be told is told at a later call. Called where the plug-in holds nothing and is
  // inside none of the host's calls: the idle timer, or a format's own thread for a host that
  // serves no idle timer.
  void AnnounceParamValuesChanged();
  // Any thread, the audio thread too: the host is to read every value again at that announcement.
  void MarkParamValuesChanged() { mParamValuesChanged.store(true, std::memory_order_release); }
  // Tell the host that a gesture on a parameter begins and ends; the format overrides them.
  virtual void BeginInformHostOfParamChange(int) {}
  virtual void EndInformHostOfParamChange(int) {}
  void BeginInformHostOfParamChangeFromUI(int paramIdx) override { BeginInformHostOfParamChange(paramIdx); }
  void EndInformHostOfParamChangeFromUI(int paramIdx) override { EndInformHostOfParamChange(paramIdx); }

  // The user-interface loop's tick, as often as the loop likes: the open editor's window events,
  // the idle timer when IDLE_TIMER_RATE_MS have passed, then a redraw when a frame is due.
  void OnUITick();

  // Any thread: a host set the parameter's value through the format's controller; OnParamChangeUI
  // runs for it on the user-interface thread, at once there or at the next idle tick.
  void OnHostParamChangeUI(int paramIdx);

  void SendParameterValueFromUI(int paramIdx, double normalizedValue) override;
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override;
  void OnParamReset(EParamSource source) override;

private:
  struct PendingPush
  {
    std::atomic<bool> mPending{false};
    std::atomic<double> mNormalizedValue{0.0};
    std::atomic<bool> mHostChange{false}; // OnParamChangeUI for a value a host set
  };

  bool OnUIThread() const { return std::this_thread::get_id() == mUIThread; }
  // Any thread: asks the idle timer to push this value of the parameter to the editor.
  void DeferToUI(int paramIdx, double normalizedValue);

  std::string mPluginName;
  std::string mProductName;
  std::string mMfrName;
  std::string mBundleID;
  int mVersion;
  int mUniqueID;
  int mMfrID;
  int mPlugType;
  bool mDoesMIDIIn;
  bool mDoesMIDIOut;
  bool mDoesMPE;
  bool mStateChunks;
  bool mHasUI;
  bool mHostResize;
  std::thread::id mUIThread;
  std::chrono::steady_clock::time_point mLastIdle;
  std::unique_ptr<PendingPush[]> mPendingPushes;
  // Set on any thread when a preset recall or a state restore has set the values; cleared as the
  // host is told.
  std::atomic<bool> mParamValuesChanged{false};
  // The thread replaying every parameter in OnParamReset, if any.
  std::atomic<std::thread::id> mReplayThread{};
};

} // namespace iplug
