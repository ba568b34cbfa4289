/*
 * Loads an AAX module into a recording host and registers it the way an AAX host would. It prints
 * the module path, the library version, the registration result and the recorded registration.
 * Then, for each component of the first described effect, it creates an instance and renders eight
 * 512-frame blocks of a 1 kHz tone with a 100 Hz side-chain. The output peak and sample finiteness
 * are folded into one Levels record per instance. The exit code reports failure if registration
 * fails, any instance cannot be created or yields non-finite samples, or the module then refuses
 * to unload.
 */
#include "AaxDescribe.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "AaxInstance.h"
#include "AaxModule.h"
#include "Command.h"
#include "RecordingHost.h"
#include "RegistrationReport.h"
#include "StandardOutput.h"
#include "TextUtil.h"

namespace
{
using evenlane::host::Fail;
using evenlane::host::Print;

constexpr AAX_CSampleRate kSampleRate = 48000.f;
constexpr int32_t kBlockFrames = 512;
// 8 blocks of 512 frames are 4096 frames, about 85 ms at 48 kHz.
constexpr int kBlocks = 8;

// Accumulated over every output line of every block. finite stays false once any NaN or infinity
// is seen.
struct Levels
{
  float peak = 0.f;
  bool finite = true;
};

void Measure(const std::vector<float>& line, Levels& levels)
{
  for (float v : line)
  {
    levels.finite = levels.finite && std::isfinite(v);
    levels.peak = std::max(levels.peak, std::fabs(v));
  }
}

// Renders a 1 kHz tone at half scale (and a quieter 100 Hz side-chain) through one instance.
bool RenderTone(const aaxhost::RecordingEffect& effect, size_t number, const aaxhost::RecordingComponent& component)
{
  std::string error;
  // On a null return, Create leaves its reason in error. The component number in the message
  // counts from 1.
  std::unique_ptr<aaxhost::AaxInstance> instance = aaxhost::AaxInstance::Create(effect, component, kSampleRate, error);
  if (!instance)
  {
    Fail("component " + std::to_string(number) + ": " + error);
    return false;
  }
  // Buffers are sized by the instance's own channel counts. The pointer lists are taken once and
  // stay valid because the vectors are never resized afterwards.
  std::vector<std::vector<float>> in(static_cast<size_t>(instance->NumInputChannels()), std::vector<float>(kBlockFrames));
  std::vector<std::vector<float>> out(static_cast<size_t>(instance->NumOutputChannels()), std::vector<float>(kBlockFrames));
  // The side-chain line is always filled and passed. The printout says whether the instance has a
  // side-chain.
  std::vector<float> sideChain(kBlockFrames);
  std::vector<float*> inPtrs, outPtrs;
  for (std::vector<float>& line : in)
    inPtrs.push_back(line.data());
  for (std::vector<float>& line : out)
    outPtrs.push_back(line.data());

  Levels levels;
  for (int block = 0; block < kBlocks; ++block)
  {
    for (int32_t i = 0; i < kBlockFrames; ++i)
    {
      // t comes from the absolute frame index, so the tone runs on across blocks without a phase
      // jump. For example, block 1, frame 0 is frame 512, so t = 512 / 48000 ≈ 10.67 ms. Every
      // input channel gets the same tone.
      const double t = double(block * kBlockFrames + i) / kSampleRate;
      for (std::vector<float>& line : in)
        line[static_cast<size_t>(i)] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 1000.0 * t));
      sideChain[static_cast<size_t>(i)] = static_cast<float>(0.25 * std::sin(2.0 * M_PI * 100.0 * t));
    }
    instance->Render(inPtrs, sideChain.data(), outPtrs, kBlockFrames);
    for (const std::vector<float>& line : out)
      Measure(line, levels);
  }
  Print(stdout,
        "instance of component %zu: %d in%s, %d out at %.0f Hz, latency %d samples; %d blocks of %d frames "
        "of a 1 kHz tone at peak 0.5000 gave output peak %.4f%s\n",
        number, instance->NumInputChannels(), instance->HasSideChain() ? " + side-chain" : "",
        instance->NumOutputChannels(), double(kSampleRate), instance->Latency(), kBlocks, kBlockFrames,
        double(levels.peak), levels.finite ? ", all samples finite" : ", NOT FINITE");
  // Only finiteness decides success; the peak is only printed.
  return levels.finite;
}
} // namespace

int RunAaxDescribe(const std::string& modulePath)
{
  const std::string path = modulePath.empty() ? aaxhost::DefaultAaxModulePath() : modulePath;
  aaxhost::RecordingHost host;
  std::unique_ptr<aaxhost::AaxModule> module;
  const evenlane::host::Status loaded = aaxhost::AaxModule::Load(path, &host, module);
  if (!loaded.IsOk())
    return Fail(loaded.Message());
  acfUInt64 version = 0;
  module->GetSDKVersion(&version);
  IACFPluginDefinition* definition = nullptr;
  const ACFRESULT registered = module->RegisterPlugin(&definition);
  Print(stdout, "module %s\nAAX library version 0x%08llX\nregistration: %s (%d)\n",
        evenlane::host::EscapeControls(module->Path()).c_str(), static_cast<unsigned long long>(version),
        registered == ACF_OK ? "succeeded" : "FAILED", static_cast<int>(registered));
  std::ostringstream registration;
  // The recorded registration is printed before the failure check, so a failing run still shows
  // what the module described.
  aaxhost::PrintRegistration(registration, host);
  Print(stdout, "%s", registration.str().c_str());
  // An empty effect list also counts as a failure, even when registration returned ACF_OK.
  if (registered != ACF_OK || host.Collection().Effects().empty())
    return Fail("the module's registration failed with " + std::to_string(registered));

  bool alive = true;
  const aaxhost::RecordingEffect& effect = *host.Collection().Effects()[0].mDescriptor;
  for (size_t i = 0; i < effect.Components().size(); ++i)
    alive = RenderTone(effect, i + 1, *effect.Components()[i]) && alive;
  // Asked only after every instance has been released, because each one is destroyed when its
  // RenderTone call returns.
  const ACFRESULT unload = module->CanUnloadNow();
  Print(stdout, "instances released; module %s be unloaded\n", unload == ACF_OK ? "can" : "CANNOT");
  if (!alive || unload != ACF_OK)
    return Fail("the effect's instances did not render and release cleanly");
  return evenlane::host::kExitOk;
}
