/*
 * Keeps a fixed set of preset slots and moves parameter values to and from byte chunks.
 * MakeDefaultPreset and MakePresetFromNamedParams each fill the first slot not yet initialised,
 * and RestorePreset feeds a slot's chunk back through the virtual UnserializeState. A slot's
 * mInitialized flag is stored with release after its chunk is written and loaded with acquire
 * before the chunk is read, so a reader on another thread sees a complete chunk.
 */
#include "IPlugPluginBase.h"

#include <algorithm>
#include <cassert>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace iplug
{
namespace
{
void CopyPresetName(IPreset& preset, const char* name)
{
  // strncpy leaves the buffer unterminated when the name fills it, so the last byte is forced to
  // zero below; a null name gives an empty name.
  std::strncpy(preset.mName, name ? name : "", MAX_PRESET_NAME_LEN - 1);
  preset.mName[MAX_PRESET_NAME_LEN - 1] = '\0';
}
} // namespace

IPluginBase::IPluginBase(int nParams, int nPresets)
: igraphics::IGEditorDelegate(nParams)
, mPresets(static_cast<size_t>(std::max(nPresets, 0)))
{
}

const IPreset* IPluginBase::GetPreset(int idx) const
{
  return idx >= 0 && idx < NPresets() ? &mPresets[idx] : nullptr;
}

const char* IPluginBase::GetPresetName(int idx) const
{
  const IPreset* pPreset = GetPreset(idx);
  return pPreset ? pPreset->mName : "";
}

IPreset* IPluginBase::GetNextUninitializedPreset()
{
  for (IPreset& preset : mPresets)
  {
    if (!preset.mInitialized)
      return &preset;
  }
  return nullptr;
}

void IPluginBase::MakeDefaultPreset(const char* name, int nPresets)
{
  for (int i = 0; i < nPresets; ++i)
  {
    IPreset* pPreset = GetNextUninitializedPreset();
    if (!pPreset)
      return;
    CopyPresetName(*pPreset, name ? name : "Empty");
    SerializeState(pPreset->mChunk);
    pPreset->mInitialized.store(true, std::memory_order_release);
  }
}

void IPluginBase::MakePresetFromNamedParams(const char* name, int nParamsNamed, ...)
{
  IPreset* pPreset = GetNextUninitializedPreset();
  if (!pPreset)
    return;
  CopyPresetName(*pPreset, name);

  // PARAM_UNINIT marks parameters the caller did not name; they take current values below, so the
  // chunk holds NParams doubles in index order. E.g. with 3 parameters and the pair (1, 0.5), the
  // chunk holds value0, 0.5, value2.
  std::vector<double> values(static_cast<size_t>(NParams()), PARAM_UNINIT);
  va_list args;
  va_start(args, nParamsNamed);
  for (int i = 0; i < nParamsNamed; ++i)
  {
    const int paramIdx = va_arg(args, int);
    assert(paramIdx >= 0 && paramIdx < NParams());
    // The type of the value that follows is unknown for a bad index: stop reading.
    if (paramIdx < 0 || paramIdx >= NParams())
      break;
    values[paramIdx] = GetParam(paramIdx)->Type() == IParam::kTypeDouble ? va_arg(args, double)
                                                                         : static_cast<double>(va_arg(args, int));
  }
  va_end(args);

  for (int i = 0; i < NParams(); ++i)
  {
    const double value = values[i] == PARAM_UNINIT ? GetParam(i)->Value() : values[i];
    pPreset->mChunk.Put(&value);
  }
  pPreset->mInitialized.store(true, std::memory_order_release);
}

bool IPluginBase::RestorePreset(int idx)
{
  if (idx < 0 || idx >= NPresets())
    return false;

  IPreset& preset = mPresets[idx];
  if (!preset.mInitialized.load(std::memory_order_acquire))
  {
    // A slot never filled is claimed by storing the current state under a generated name, so
    // recalling it leaves the parameters as they are.
    std::snprintf(preset.mName, MAX_PRESET_NAME_LEN, "user preset %d", idx);
    preset.mChunk.Clear();
    SerializeState(preset.mChunk);
    preset.mInitialized.store(true, std::memory_order_release);
    mCurrentPresetIdx.store(idx, std::memory_order_relaxed);
    return true;
  }

  // The index first: the host, told of the new values, reads it with them.
  const int previousIdx = mCurrentPresetIdx.exchange(idx, std::memory_order_relaxed);
  // A result of 0 or -1 means nothing was read; the old index is put back so it still names the
  // preset whose values are in effect.
  if (UnserializeState(preset.mChunk, 0) <= 0)
  {
    mCurrentPresetIdx.store(previousIdx, std::memory_order_relaxed);
    return false;
  }
  OnRestoreState();
  return true;
}

bool IPluginBase::GetPresetParamValue(int presetIdx, int paramIdx, double& value) const
{
  const IPreset* pPreset = GetPreset(presetIdx);
  if (!pPreset || !pPreset->mInitialized.load(std::memory_order_acquire) || paramIdx < 0 || paramIdx >= NParams())
    return false;
  // Each parameter takes sizeof(double) bytes from the chunk start, so paramIdx 2 is read at byte
  // 16; Get returns a negative position when the value would run past the end.
  return pPreset->mChunk.Get(&value, paramIdx * static_cast<int>(sizeof(double))) >= 0;
}

bool IPluginBase::SerializeParams(IByteChunk& chunk) const
{
  for (int i = 0; i < NParams(); ++i)
  {
    const double value = GetParam(i)->Value();
    chunk.Put(&value);
  }
  return true;
}

int IPluginBase::UnserializeParams(const IByteChunk& chunk, int startPos)
{
  int pos = startPos;
  for (int i = 0; i < NParams() && pos >= 0; ++i)
  {
    double value = 0.0;
    pos = chunk.Get(&value, pos);
    if (pos >= 0)
      GetParam(i)->Set(value);
  }
  OnParamReset(kPresetRecall);
  return pos;
}

} // namespace iplug
