#pragma once
// The audio processor: bus arrangements, processing set-up, latency and the process call.

#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/vsttypes.h"

// The category of audio-processing component classes.
#define kVstAudioEffectClass "Audio Module Class"

namespace Steinberg {
namespace Vst {

enum ProcessModes : int32 { kRealtime = 0, kPrefetch, kOffline };
enum SymbolicSampleSizes : int32 { kSample32 = 0, kSample64 };

struct ProcessSetup {
  int32 processMode = kRealtime;
  int32 symbolicSampleSize = kSample64;
  int32 maxSamplesPerBlock = 0;
  SampleRate sampleRate = 0.0;
};

// The channels of one bus; a bit set in silenceFlags marks a channel known to be silent.
struct AudioBusBuffers {
  int32 numChannels = 0;
  uint64 silenceFlags = 0;
  union {
    Sample32** channelBuffers32;
    Sample64** channelBuffers64;
  };
  AudioBusBuffers() : channelBuffers64(nullptr) {}
};

class IEventList;     // note and data events; this module takes and sends none
struct ProcessContext; // transport and tempo; this module reads none

struct ProcessData {
  int32 processMode = kRealtime;
  int32 symbolicSampleSize = kSample64;
  int32 numSamples = 0;
  int32 numInputs = 0;
  int32 numOutputs = 0;
  AudioBusBuffers* inputs = nullptr;
  AudioBusBuffers* outputs = nullptr;
  IParameterChanges* inputParameterChanges = nullptr;
  IParameterChanges* outputParameterChanges = nullptr;
  IEventList* inputEvents = nullptr;
  IEventList* outputEvents = nullptr;
  ProcessContext* processContext = nullptr;
};

class IAudioProcessor : public FUnknown {
public:
  // Refused (kResultFalse) unless the arrangement is one the processor supports.
  virtual tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                SpeakerArrangement* outputs, int32 numOuts) = 0;
  virtual tresult PLUGIN_API getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) = 0;
  virtual tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) = 0;
  virtual uint32 PLUGIN_API getLatencySamples() = 0;
  virtual tresult PLUGIN_API setupProcessing(ProcessSetup& setup) = 0;
  virtual tresult PLUGIN_API setProcessing(TBool state) = 0;
  virtual tresult PLUGIN_API process(ProcessData& data) = 0;
  virtual uint32 PLUGIN_API getTailSamples() = 0;
  static constexpr FUID iid{0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D};
};

} // namespace Vst
} // namespace Steinberg
