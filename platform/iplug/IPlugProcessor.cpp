/*
 * Holds the processor's rate, latency and channel state, and parses the channel I/O string into
 * configurations. The constructor parses config.channelIOStr once; the largest channel counts per
 * direction over all configurations size the connection flags, which start unconnected until the
 * format sets them through SetChannelConnections.
 */
#include "IPlugProcessor.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace iplug
{
namespace
{
// Reads the buses of one direction, "2" or "2.1", stopping at stop or the end.
// Returns the position after them, or nullptr when malformed.
const char* ParseBuses(const char* p, char stop, ERoute direction, IOConfig& config)
{
  while (true)
  {
    if (!std::isdigit(static_cast<unsigned char>(*p)))
      return nullptr;
    char* end = nullptr;
    const long nChans = std::strtol(p, &end, 10);
    // The leading digit check already excludes signs and blanks; this bound also catches the value
    // strtol returns on overflow.
    if (nChans > 1024)
      return nullptr;
    config.mBusInfo[direction].push_back({direction, static_cast<int>(nChans)});
    p = end;
    if (*p != '.')
      return (*p == stop || (stop == ' ' && *p == '\0')) ? p : nullptr;
    ++p;
  }
}
} // namespace

IPlugProcessor::IPlugProcessor(const Config& config)
: mLatency(config.latency)
{
  int maxNIn = 0;
  int maxNOut = 0;
  ParseChannelIOStr(config.channelIOStr, mIOConfigs, maxNIn, maxNOut, mMaxNInBuses, mMaxNOutBuses);
  mConnected[kInput].assign(static_cast<size_t>(maxNIn), false);
  mConnected[kOutput].assign(static_cast<size_t>(maxNOut), false);
}

bool IPlugProcessor::IsChannelConnected(ERoute direction, int chIdx) const
{
  return chIdx >= 0 && chIdx < MaxNChannels(direction) && mConnected[direction][chIdx];
}

const IOConfig* IPlugProcessor::GetIOConfig(int idx) const
{
  return idx >= 0 && idx < NIOConfigs() ? &mIOConfigs[idx] : nullptr;
}

void IPlugProcessor::SetChannelConnections(ERoute direction, int chIdx, int n, bool connected)
{
  // Clamps the range to existing channels: chIdx -1 with n 3 touches channels 0 and 1 only.
  for (int i = std::max(chIdx, 0); i < chIdx + n && i < MaxNChannels(direction); ++i)
    mConnected[direction][i] = connected;
}

int IPlugProcessor::ParseChannelIOStr(const char* ioStr, std::vector<IOConfig>& ioConfigs, int& totalNInChans,
                                      int& totalNOutChans, int& totalNInBuses, int& totalNOutBuses)
{
  int nParsed = 0;
  const char* p = ioStr ? ioStr : "";
  while (*p)
  {
    if (*p == ' ')
    {
      ++p;
      continue;
    }
    IOConfig config;
    p = ParseBuses(p, '-', kInput, config);
    if (p)
      p = ParseBuses(p + 1, ' ', kOutput, config);
    if (!p)
      break;

    // Running maxima: the out-parameters are compared, not reset, so callers must initialise them.
    totalNInChans = std::max(totalNInChans, config.GetTotalNChannels(kInput));
    totalNOutChans = std::max(totalNOutChans, config.GetTotalNChannels(kOutput));
    totalNInBuses = std::max(totalNInBuses, config.NBuses(kInput));
    totalNOutBuses = std::max(totalNOutBuses, config.NBuses(kOutput));
    ioConfigs.push_back(config);
    ++nParsed;
  }
  return nParsed;
}

} // namespace iplug
