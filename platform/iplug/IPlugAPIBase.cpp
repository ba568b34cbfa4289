/*
 * Carries parameter values between host, editor and delegate. Calls made on the UI thread, the
 * thread that constructed the object, pass straight through. Calls from other threads store the
 * latest normalized value in a per-parameter atomic slot of mPendingPushes. OnTimer drains those
 * slots on the UI thread, and OnUITick drives the editor's events, the idle timer and the display
 * timer.
 */
#include "IPlugAPIBase.h"

#include "IGraphics.h"

namespace iplug
{

IPlugAPIBase::IPlugAPIBase(const Config& config)
: IPluginBase(config.nParams, config.nPresets)
, mPluginName(config.pluginName)
, mProductName(config.productName)
, mMfrName(config.mfrName)
, mBundleID(config.bundleID)
, mVersion(config.vendorVersion)
, mUniqueID(config.uniqueID)
, mMfrID(config.mfrID)
, mPlugType(config.plugType)
, mDoesMIDIIn(config.plugDoesMidiIn)
, mDoesMIDIOut(config.plugDoesMidiOut)
, mDoesMPE(config.plugDoesMPE)
, mStateChunks(config.plugDoesChunks)
, mHasUI(config.plugHasUI)
, mHostResize(config.plugHostResize)
, mUIThread(std::this_thread::get_id())
, mPendingPushes(std::make_unique<PendingPush[]>(static_cast<size_t>(NParams())))
{
  SetEditorSize(config.plugWidth, config.plugHeight);
  SetSizeConstraints(config.plugMinWidth, config.plugMaxWidth, config.plugMinHeight, config.plugMaxHeight);
}

void IPlugAPIBase::GetPluginVersionStr(WDL_String& str) const
{
  // Versions pack into bytes, so 0x00010203 prints as "v1.2.3".
  str.SetFormatted(MAX_PARAM_DISPLAY_LEN, "v%d.%d.%d", (mVersion >> 16) & 0xffff, (mVersion >> 8) & 0xff,
                   mVersion & 0xff);
}

void IPlugAPIBase::OnTimer()
{
  for (int i = 0; i < NParams(); ++i)
  {
    // The exchange clears the flag, and its acquire pairs with the release in DeferToUI, so the
    // value is read after it was stored. Only the latest value per parameter arrives; earlier
    // pushes are overwritten.
    if (mPendingPushes[i].mPending.exchange(false, std::memory_order_acquire))
    {
      const double value = mPendingPushes[i].mNormalizedValue.load(std::memory_order_relaxed);
      IPluginBase::SendParameterValueFromDelegate(i, value, true);
    }
    if (mPendingPushes[i].mHostChange.exchange(false, std::memory_order_acquire))
      OnParamChangeUI(i, kHost);
  }
  AnnounceParamValuesChanged();
  OnIdle();
}

void IPlugAPIBase::AnnounceParamValuesChanged()
{
  // If the host is not told, the flag is raised again and the next timer tick retries.
  if (mParamValuesChanged.exchange(false, std::memory_order_acquire) && !InformHostOfParamValuesChanged())
    MarkParamValuesChanged();
}

// Events are processed first, then the idle timer runs at most once per IDLE_TIMER_RATE_MS, then
// the display timer.
void IPlugAPIBase::OnUITick()
{
  if (igraphics::IGraphics* pGraphics = GetUI())
    pGraphics->ProcessEvents();
  const auto now = std::chrono::steady_clock::now();
  if (now - mLastIdle >= std::chrono::milliseconds(IDLE_TIMER_RATE_MS))
  {
    mLastIdle = now;
    OnTimer();
  }
  // The idle timer may have closed or changed the editor.
  if (igraphics::IGraphics* pGraphics = GetUI())
    pGraphics->OnDisplayTimer();
}

void IPlugAPIBase::SetParameterValue(int paramIdx, double normalizedValue)
{
  GetParam(paramIdx)->SetNormalized(normalizedValue);
  // During a replay on this thread, the host is not told of each change.
  if (mReplayThread.load(std::memory_order_relaxed) != std::this_thread::get_id())
    InformHostOfParamChange(paramIdx, normalizedValue);
  OnParamChange(paramIdx, kUI);
}

void IPlugAPIBase::InformHostOfParamChange(int, double) {}

void IPlugAPIBase::OnHostParamChangeUI(int paramIdx)
{
  // From other threads only a flag is set. An out-of-range index is dropped there.
  if (OnUIThread())
    OnParamChangeUI(paramIdx, kHost);
  else if (paramIdx >= 0 && paramIdx < NParams())
    mPendingPushes[paramIdx].mHostChange.store(true, std::memory_order_release);
}

void IPlugAPIBase::SendParameterValueFromUI(int paramIdx, double normalizedValue)
{
  SetParameterValue(paramIdx, normalizedValue);
  if (OnUIThread())
  {
    IPluginBase::SendParameterValueFromUI(paramIdx, normalizedValue);
    return;
  }
  // Off the UI thread, the editor's update is deferred through DeferToUI.
  GetParam(paramIdx)->SetNormalized(normalizedValue);
  DeferToUI(paramIdx, normalizedValue);
}

void IPlugAPIBase::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
{
  if (OnUIThread())
  {
    IPluginBase::SendParameterValueFromDelegate(paramIdx, value, normalized);
    return;
  }
  // The slots hold normalized values, so a plain value is converted first.
  DeferToUI(paramIdx, normalized ? value : GetParam(paramIdx)->ToNormalized(value));
}

void IPlugAPIBase::OnParamReset(EParamSource source)
{
  // A host may be inside its own call (a program change, a state load) and hold its locks: what
  // the replay couples is not told to it from here, one by one.
  mReplayThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
  if (OnUIThread())
  {
    IPluginBase::OnParamReset(source);
  }
  else
  {
    // Off the UI thread, each parameter's OnParamChange runs now, while its editor update is
    // deferred.
    for (int i = 0; i < NParams(); ++i)
    {
      OnParamChange(i, source);
      DeferToUI(i, GetParam(i)->GetNormalized());
    }
  }
  // The default id matches no running thread, which ends the replay.
  mReplayThread.store(std::thread::id(), std::memory_order_relaxed);
  // After a preset recall, the next timer tick tells the host that values changed.
  if (source == kPresetRecall)
    MarkParamValuesChanged();
}

void IPlugAPIBase::DeferToUI(int paramIdx, double normalizedValue)
{
  // An out-of-range index is ignored.
  if (paramIdx < 0 || paramIdx >= NParams())
    return;
  mPendingPushes[paramIdx].mNormalizedValue.store(normalizedValue, std::memory_order_relaxed);
  // The release makes the value stored above visible to the thread that sees this flag.
  mPendingPushes[paramIdx].mPending.store(true, std::memory_order_release);
}

} // namespace iplug
