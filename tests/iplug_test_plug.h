#pragma once
// Small plug-ins on the VST3 format class: one that records the hooks the framework calls, and
// one with two factory presets.
#include <utility>
#include <vector>

#include "IPlugVST3.h"

inline iplug::Config TestConfig(int nParams, int nPresets)
{
  return iplug::Config{nParams, nPresets, "1-1 1.1-1 2-2 2.1-2 2.2-2", "Plug", "Product", "Maker", 0x00020105,
                       'abcd', 'Mkr1', 7, false, false, false, false, 0, true, 300, 200, 600, 150, 400, 100,
                       false, "com.Maker.vst3.Plug"};
}

class TestPlug : public iplug::IPlugVST3
{
public:
  enum
  {
    kGain,
    kChoice,
    kCount
  };

  explicit TestPlug(int nPresets = 3) : IPlugVST3(iplug::InstanceInfo(), TestConfig(kNumTestParams, nPresets))
  {
    GetParam(kGain)->InitDouble("Gain", 0.0, -10.0, 10.0, 0.5, "dB");
    GetParam(kChoice)->InitEnum("Choice", 1, 3, "", 0, "", "A", "B", "C");
    GetParam(kCount)->InitInt("Count", 2, 0, 8);
  }

  void ProcessBlock(iplug::sample**, iplug::sample**, int) override {}
  void OnParamChange(int paramIdx) override { mChanges.push_back(paramIdx); }
  void OnParamChangeUI(int paramIdx, iplug::EParamSource source) override { mUICalls.emplace_back(paramIdx, source); }
  void OnIdle() override { ++mIdleCalls; }
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override
  {
    mInformed.emplace_back(paramIdx, normalizedValue);
  }

  void SetRate(double rate) { SetSampleRate(rate); }
  void Connect(iplug::ERoute direction, int chIdx, int n, bool connected)
  {
    SetChannelConnections(direction, chIdx, n, connected);
  }

  static constexpr int kNumTestParams = 3;
  std::vector<int> mChanges;
  std::vector<std::pair<int, iplug::EParamSource>> mUICalls;
  std::vector<std::pair<int, double>> mInformed;
  int mIdleCalls = 0;
};

// Two parameters and two factory presets: "Zero" at the defaults and "High" (0.25 and 0.75).
class PresetPlug : public iplug::IPlugVST3
{
public:
  PresetPlug() : IPlugVST3(iplug::InstanceInfo(), TestConfig(2, 2))
  {
    GetParam(0)->InitDouble("A", 0.0, 0.0, 1.0, 0.01);
    GetParam(1)->InitDouble("B", 0.0, 0.0, 1.0, 0.01);
    MakePresetFromNamedParams("Zero", 0);
    MakePresetFromNamedParams("High", 2, 0, 0.25, 1, 0.75);
  }
  void ProcessBlock(iplug::sample**, iplug::sample**, int) override {}
};

// The set-up a host makes before it activates the plug-in: 48 kHz, blocks of up to 64 samples.
inline Steinberg::tresult SetUpProcessing(iplug::IPlugVST3& plug)
{
  Steinberg::Vst::ProcessSetup setup;
  setup.maxSamplesPerBlock = 64;
  setup.sampleRate = 48000.0;
  return plug.setupProcessing(setup);
}

// The plug-in is reference counted: the last release deletes it.
template <class Plug>
struct PlugRef
{
  Plug* p = new Plug;
  ~PlugRef() { p->release(); }
  Plug* operator->() const { return p; }
};
