#pragma once
// A host that processes 32-bit samples, as Ardour does: stereo main in and out, a stereo
// side-chain when asked for, set up and activated through the raw calls, and the float lines of
// one block handed over with its parameter changes.

#include "PluginInstance.h"

#include <vector>

class SinglePrecisionHost {
public:
  SinglePrecisionHost(int maxBlock, bool sidechain)
      : mLines(6, std::vector<float>(static_cast<size_t>(maxBlock))), mSidechain(sidechain) {
    for (int bus = 0; bus < 3; ++bus) {
      mPointers[bus][0] = mLines[2 * bus].data();
      mPointers[bus][1] = mLines[2 * bus + 1].data();
      mBuses[bus].numChannels = 2;
      mBuses[bus].channelBuffers32 = mPointers[bus];
    }
  }

  // Arranges, sets up and activates the instance; false at the first call it refuses.
  bool Start(evenlane::host::PluginInstance& plugin, double sampleRate) {
    using namespace Steinberg::Vst;
    SpeakerArrangement inputs[2] = {SpeakerArr::kStereo, SpeakerArr::kStereo};
    SpeakerArrangement output = SpeakerArr::kStereo;
    ProcessSetup setup;
    setup.symbolicSampleSize = kSample32;
    setup.maxSamplesPerBlock = static_cast<Steinberg::int32>(mLines[0].size());
    setup.sampleRate = sampleRate;
    return plugin.Processor()->setBusArrangements(inputs, mSidechain ? 2 : 1, &output, 1) == Steinberg::kResultOk &&
           plugin.Component()->activateBus(kAudio, kInput, 1, mSidechain) == Steinberg::kResultOk &&
           plugin.Processor()->canProcessSampleSize(kSample32) == Steinberg::kResultOk &&
           plugin.Processor()->setupProcessing(setup) == Steinberg::kResultOk &&
           plugin.Component()->setActive(true) == Steinberg::kResultOk;
  }

  // Lines 0 and 1 the main input, 2 and 3 the side-chain, 4 and 5 the output.
  std::vector<float>& Line(int index) { return mLines[static_cast<size_t>(index)]; }

  Steinberg::tresult Process(evenlane::host::PluginInstance& plugin, int numSamples,
                             Steinberg::Vst::IParameterChanges* changes,
                             Steinberg::Vst::IParameterChanges* reported) {
    Steinberg::Vst::ProcessData data;
    data.symbolicSampleSize = Steinberg::Vst::kSample32;
    data.numSamples = numSamples;
    data.numInputs = mSidechain ? 2 : 1;
    data.numOutputs = 1;
    data.inputs = mBuses;
    data.outputs = &mBuses[2];
    data.inputParameterChanges = changes;
    data.outputParameterChanges = reported;
    return plugin.Processor()->process(data);
  }

private:
  std::vector<std::vector<float>> mLines;
  bool mSidechain;
  float* mPointers[3][2];
  Steinberg::Vst::AudioBusBuffers mBuses[3];
};
