#pragma once

#include <atomic>
#include <vector>

#include "IGraphicsEditorDelegate.h"
#include "IPlugByteChunk.h"

namespace iplug
{

// A factory preset: a name and the serialised values of all parameters.
struct IPreset
{
  // Set once the chunk is filled: another thread may read the values of an initialised preset.
  std::atomic<bool> mInitialized{false};
  char mName[MAX_PRESET_NAME_LEN] = "empty";
  IByteChunk mChunk;
};

// Parameters, factory presets and the plug-in's state.
class IPluginBase : public igraphics::IGEditorDelegate
{
public:
  IPluginBase(int nParams, int nPresets);

  int NPresets() const { return static_cast<int>(mPresets.size()); }
  const IPreset* GetPreset(int idx) const;
  const char* GetPresetName(int idx) const;
  int GetCurrentPresetIdx() const { return mCurrentPresetIdx.load(std::memory_order_relaxed); }

  // Fills the next nPresets empty slots with the current values.
  void MakeDefaultPreset(const char* name = nullptr, int nPresets = 1);
  // Fills the next empty slot: nParamsNamed pairs follow, each an int index and
  // the value, passed as int for a bool, int or enum parameter and as double
  // otherwise. Unnamed parameters take their current value; values are stored
  // unconstrained; a repeated index keeps its last value.
  void MakePresetFromNamedParams(const char* name, int nParamsNamed, ...);
  // Sets every parameter from the preset and replays them; false for an index
  // outside the presets.
  bool RestorePreset(int idx);
  // Any thread: the value a recall of the preset gives the parameter, before it is constrained;
  // false for a preset not filled (whose recall keeps the values) or an index outside.
  bool GetPresetParamValue(int presetIdx, int paramIdx, double& value) const;

  // Appends the real value of every parameter, as doubles in index order.
  bool SerializeParams(IByteChunk& chunk) const;
  // Sets the parameters from startPos on, stopping at the first value that would
  // pass the end, then replays them; returns the end position or -1.
  int UnserializeParams(const IByteChunk& chunk, int startPos);
  virtual bool SerializeState(IByteChunk& chunk) const { return SerializeParams(chunk); }
  virtual int UnserializeState(const IByteChunk& chunk, int startPos) { return UnserializeParams(chunk, startPos); }

private:
  IPreset* GetNextUninitializedPreset();

  std::vector<IPreset> mPresets;
  // A host may recall a program from its audio thread while the controller
  // reads or recalls one on the user-interface thread.
  std::atomic<int> mCurrentPresetIdx{0};
};

} // namespace iplug
