// Time per frame and real-time factor of Evenlane::ProcessBlock at 48 kHz stereo in 512-frame
// blocks, beside the cost floors: the library calls that every frame must make.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>

#include "SignalFloatModes.h"
#include "signalpath_harness.h"

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kSignalFrames = 48000 * 8;

void Report(benchmark::State& state, double framesPerIteration)
{
  // Seconds per frame (shown as "31.3ns"), and seconds of 48 kHz audio per second of work.
  state.counters["time_per_frame"] = benchmark::Counter(
    framesPerIteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["realtime_factor"] =
    benchmark::Counter(framesPerIteration / kRate, benchmark::Counter::kIsIterationInvariantRate);
}

// Processes an eight-second signal whose loudness steps every quarter second, one block
// per iteration, after the settings have been made.
void RunPlug(benchmark::State& state, SignalLayout layout, const std::function<void(SignalPlug&)>& settings)
{
  SignalPlug plug;
  settings(plug);
  plug.Prepare(kRate, layout);
  SignalBuffers buf(kSignalFrames);
  buf.in[0] = SteppedNoise(kSignalFrames, kRate, 1);
  buf.in[1] = SteppedNoise(kSignalFrames, kRate, 2);
  int start = 0;
  for (auto _ : state)
  {
    ProcessSpan(plug, buf, start, kBlock);
    start = start + 2 * kBlock <= kSignalFrames ? start + kBlock : 0;
  }
  benchmark::DoNotOptimize(buf.out[0].data());
  Report(state, kBlock);
}

void Defaults(benchmark::State& state)
{
  RunPlug(state, kStereo, [](SignalPlug&) {});
}

void UpComp(benchmark::State& state)
{
  RunPlug(state, kStereo, [](SignalPlug& plug) { plug.RestorePreset(1); });
}

void MidSideRmsClipper(benchmark::State& state)
{
  RunPlug(state, kStereo, [](SignalPlug& plug) {
    plug.RestorePreset(6); // "MSMaster": Mid/Side, clipper on
    plug.Set(kDetector, 1);
  });
}

void MonoUpComp(benchmark::State& state)
{
  RunPlug(state, kMono, [](SignalPlug& plug) { plug.RestorePreset(1); });
}

// Envelopes and log-domain gains spread over the range the gain computers meet.
std::vector<float> Spread(float lo, float hi, uint32_t seed)
{
  std::vector<double> noise = Noise(kBlock, 1.0, seed);
  std::vector<float> v(noise.size());
  for (size_t i = 0; i < v.size(); ++i)
    v[i] = lo + (hi - lo) * static_cast<float>(0.5 * (noise[i] + 1.0));
  return v;
}

// Two log10f and two powf per frame: the gain computers of the two sets.
void GainFloor(benchmark::State& state)
{
  const std::vector<float> env = Spread(0.001f, 2.0f, 3);
  const std::vector<float> logGain = Spread(-2.0f, 1.0f, 4);
  SignalFloatModes::BeginBlock();
  for (auto _ : state)
  {
    float acc = 0.0f;
    for (int i = 0; i < kBlock; ++i)
    {
      const size_t a = static_cast<size_t>(i);
      const size_t b = static_cast<size_t>(kBlock - 1 - i);
      acc = acc + log10f(env[a]) + log10f(env[b]) + powf(10.0f, logGain[a]) + powf(10.0f, logGain[b]);
    }
    benchmark::DoNotOptimize(acc);
  }
  SignalFloatModes::EndBlock();
  Report(state, kBlock);
}

// Four tanhf and four sqrtf per frame: the clip curve on the four double-rate samples.
void ClipperFloor(benchmark::State& state)
{
  const std::vector<float> v = Spread(-2.0f, 2.0f, 5);
  SignalFloatModes::BeginBlock();
  for (auto _ : state)
  {
    float acc = 0.0f;
    for (int i = 0; i < kBlock; ++i)
    {
      const float x = v[static_cast<size_t>(i)];
      const float y = v[static_cast<size_t>(kBlock - 1 - i)];
      acc = acc + sqrtf(tanhf(x * x)) + sqrtf(tanhf(y * y)) + sqrtf(tanhf(x * y)) + sqrtf(tanhf(x * x + y * y));
    }
    benchmark::DoNotOptimize(acc);
  }
  SignalFloatModes::EndBlock();
  Report(state, kBlock);
}
} // namespace

BENCHMARK(Defaults);
BENCHMARK(UpComp);
BENCHMARK(MidSideRmsClipper);
BENCHMARK(MonoUpComp);
BENCHMARK(GainFloor);
BENCHMARK(ClipperFloor);
BENCHMARK_MAIN();
