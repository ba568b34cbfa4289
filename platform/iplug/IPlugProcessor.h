#pragma once
#include <vector>

#include "IPlugConstants.h"
#include "IPlugStructs.h"

namespace iplug
{

// The audio side of a plug-in: sample rate, latency, channel I/O and the
// audio hooks.
//
// Threads: ProcessBlock runs on the host's audio thread; OnReset and
// OnActivate on the host's set-up thread while no block runs. The format's
// host-facing half sets the rate and the connections before it calls them.
class IPlugProcessor
{
public:
  explicit IPlugProcessor(const Config& config);
  virtual ~IPlugProcessor() = default;
  IPlugProcessor(const IPlugProcessor&) = delete;
  IPlugProcessor& operator=(const IPlugProcessor&) = delete;

  virtual void ProcessBlock(sample** inputs, sample** outputs, int nFrames) = 0;
  // The sample rate or the block size was set.
  virtual void OnReset() {}
  // The host switched processing on or off.
  virtual void OnActivate(bool) {}

  double GetSampleRate() const { return mSampleRate; }
  int GetLatency() const { return mLatency; }
  // Records the latency; the format overrides it to tell the host as well.
  virtual void SetLatency(int samples) { mLatency = samples; }

  // Channels beyond those the I/O configurations need count as not connected.
  bool IsChannelConnected(ERoute direction, int chIdx) const;
  int MaxNChannels(ERoute direction) const { return static_cast<int>(mConnected[direction].size()); }

  int NIOConfigs() const { return static_cast<int>(mIOConfigs.size()); }
  const IOConfig* GetIOConfig(int idx) const;
  // The largest bus count of a direction over all I/O configurations.
  int MaxNBuses(ERoute direction) const { return direction == kInput ? mMaxNInBuses : mMaxNOutBuses; }

  // Parses "1-1 1.1-1 2-2": configurations separated by blanks, inputs before
  // "-", buses separated by "." and written as their channel counts. Appends
  // the configurations read before the first malformed one, and gives the
  // largest channel and bus counts per direction; returns the number appended.
  static int ParseChannelIOStr(const char* ioStr, std::vector<IOConfig>& ioConfigs, int& totalNInChans,
                               int& totalNOutChans, int& totalNInBuses, int& totalNOutBuses);

protected:
  void SetSampleRate(double sampleRate) { mSampleRate = sampleRate; }
  // Marks n channels from chIdx on as connected or not.
  void SetChannelConnections(ERoute direction, int chIdx, int n, bool connected);

private:
  double mSampleRate = DEFAULT_SAMPLE_RATE;
  int mLatency;
  std::vector<IOConfig> mIOConfigs;
  int mMaxNInBuses = 0;
  int mMaxNOutBuses = 0;
  std::vector<bool> mConnected[2];
};

} // namespace iplug
