#pragma once
// Drives the processor as a host does (rate, channel connections, parameter values,
// blocks) and lets the signal-path tests look at its running state.
#include "Evenlane.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

// The connected channels of one host set-up.
struct SignalLayout
{
  int mainIn;    // 1 or 2
  int sideChain; // 0, 1 or 2
  int out;       // 1 or 2
};

constexpr SignalLayout kStereo{2, 0, 2};
constexpr SignalLayout kStereoSC{2, 2, 2};
constexpr SignalLayout kMono{1, 0, 1};

class SignalPlug : public Evenlane
{
public:
  SignalPlug() : Evenlane(iplug::InstanceInfo{}) { OnParamReset(iplug::kReset); }

  // Sets the rate and the connections, then resets as the host does before audio flows.
  void Prepare(double rate, SignalLayout layout)
  {
    SetSampleRate(rate);
    Connect(layout);
    OnReset();
  }

  void Connect(SignalLayout layout)
  {
    SetChannelConnections(iplug::kInput, 0, 4, false);
    SetChannelConnections(iplug::kOutput, 0, 2, false);
    SetChannelConnections(iplug::kInput, 0, layout.mainIn, true);
    SetChannelConnections(iplug::kInput, 2, layout.sideChain, true);
    SetChannelConnections(iplug::kOutput, 0, layout.out, true);
  }

  // A parameter change as the framework delivers it.
  void Set(int paramIdx, double value)
  {
    GetParam(paramIdx)->Set(value);
    OnParamChange(paramIdx);
  }

  using Evenlane::mClipHoldCountL;
  using Evenlane::mClipHoldCountR;
  using Evenlane::mClipHoldL;
  using Evenlane::mClipHoldR;
  using Evenlane::mDet1;
  using Evenlane::mDet2;
  using Evenlane::mEnv1;
  using Evenlane::mEnv2;
  using Evenlane::mGain1;
  using Evenlane::mGain2;
  using Evenlane::mInput2Connected;
  using Evenlane::mInput3Connected;
  using Evenlane::mLagGain1;
  using Evenlane::mLagGain2;
  using Evenlane::mMean1;
  using Evenlane::mMean2;
  using Evenlane::mMeterClipL;
  using Evenlane::mMeterClipR;
  using Evenlane::mMeterGain1;
  using Evenlane::mMeterGain2;
  using Evenlane::mMeterReady;
  using Evenlane::mMode;
  using Evenlane::mOutput1Connected;
  using Evenlane::mRefreshCount;
  using Evenlane::mSCFiltL;
  using Evenlane::mSCFiltR;
  using Evenlane::mWindowBuf;
  using Evenlane::mWindowHalf;
  using Evenlane::mWindowInv;
  using Evenlane::mWindowLength;
  using Evenlane::mWindowPos;
};

// Four input channels (main left and right, side-chain left and right) and two outputs.
struct SignalBuffers
{
  explicit SignalBuffers(int n)
  : in(4, std::vector<double>(static_cast<size_t>(n), 0.0))
  , out(2, std::vector<double>(static_cast<size_t>(n), 0.0))
  {
  }
  int Frames() const { return static_cast<int>(in[0].size()); }
  std::vector<std::vector<double>> in;
  std::vector<std::vector<double>> out;
};

// One block of len frames from frame start on.
inline void ProcessSpan(SignalPlug& plug, SignalBuffers& buf, int start, int len)
{
  double* in[4];
  double* out[2];
  for (int c = 0; c < 4; ++c)
    in[c] = buf.in[static_cast<size_t>(c)].data() + start;
  for (int c = 0; c < 2; ++c)
    out[c] = buf.out[static_cast<size_t>(c)].data() + start;
  plug.ProcessBlock(in, out, len);
}

// The length of block b when the block lengths cycle through sizes, n frames in all.
inline int BlockLength(const std::vector<int>& sizes, size_t b, int start, int n)
{
  return std::min(sizes[b % sizes.size()], n - start);
}

// Runs the whole signal through the plug-in in blocks whose lengths cycle through sizes, which
// must all be above 0 (a block of no frames is ProcessSpan with a length of 0).
inline void RunBlocks(SignalPlug& plug, SignalBuffers& buf, const std::vector<int>& sizes)
{
  const int n = buf.Frames();
  int start = 0;
  for (size_t b = 0; start < n; ++b)
  {
    const int len = BlockLength(sizes, b, start, n);
    ProcessSpan(plug, buf, start, len);
    start += len;
  }
}

// One frame through the plug-in as a block of its own; the outputs come back in out.
inline void ProcessFrame(SignalPlug& plug, double mainL, double mainR, double scL, double scR, double out[2])
{
  double in[4] = {mainL, mainR, scL, scR};
  double* inPtr[4] = {&in[0], &in[1], &in[2], &in[3]};
  double* outPtr[2] = {&out[0], &out[1]};
  plug.ProcessBlock(inPtr, outPtr, 1);
}

// The latency of the whole path at a rate: the look-ahead N plus the oversampler's 40.
inline int PathLatency(double rate) { return (rate >= 176400.0 ? 2200 : rate >= 88200.0 ? 1100 : 550) + 40; }

// Seeded white noise of the given peak.
inline std::vector<double> Noise(int n, double peak, uint32_t seed)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> dist(-peak, peak);
  std::vector<double> v(static_cast<size_t>(n));
  for (double& x : v)
    x = dist(rng);
  return v;
}

// A sine of the given peak and frequency at the given rate.
inline std::vector<double> Sine(int n, double peak, double freq, double rate)
{
  std::vector<double> v(static_cast<size_t>(n));
  for (size_t i = 0; i < v.size(); ++i)
    v[i] = peak * std::sin(2.0 * 3.141592653589793 * freq * static_cast<double>(i) / rate);
  return v;
}

// Noise whose loudness moves in steps every quarter second, so the gains have work to do.
inline std::vector<double> SteppedNoise(int n, double rate, uint32_t seed)
{
  std::vector<double> v = Noise(n, 1.0, seed);
  const double levels[] = {0.5, 0.02, 0.9, 0.1, 0.002, 0.3};
  const size_t step = static_cast<size_t>(rate / 4);
  for (size_t i = 0; i < v.size(); ++i)
    v[i] *= levels[(i / step) % 6];
  return v;
}
