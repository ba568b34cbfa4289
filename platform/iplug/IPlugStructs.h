#pragma once
#include <vector>

#include "IPlugConstants.h"

namespace iplug
{

// The plug-in's compiled configuration, handed once to the format base's constructor.
struct Config
{
  int nParams;
  int nPresets;
  const char* channelIOStr;
  const char* pluginName;
  const char* productName;
  const char* mfrName;
  int vendorVersion;
  int uniqueID;
  int mfrID;
  int latency;
  bool plugDoesMidiIn;
  bool plugDoesMidiOut;
  bool plugDoesMPE;
  bool plugDoesChunks;
  int plugType;
  bool plugHasUI;
  int plugWidth;
  int plugHeight;
  int plugMinWidth;
  int plugMaxWidth;
  int plugMinHeight;
  int plugMaxHeight;
  bool plugHostResize;
  const char* bundleID;
};

// What the format's creation callback knows about the instance it creates.
struct InstanceInfo
{
};

// One bus of an I/O configuration: its direction and channel count.
struct IBusInfo
{
  ERoute mDirection;
  int mNChans;
};

// One accepted combination of input and output buses.
struct IOConfig
{
  std::vector<IBusInfo> mBusInfo[2];

  int NBuses(ERoute direction) const { return static_cast<int>(mBusInfo[direction].size()); }
  // The channel count of a bus, or 0 when the bus does not exist.
  int NChansOnBusSAFE(ERoute direction, int busIdx) const
  {
    return busIdx >= 0 && busIdx < NBuses(direction) ? mBusInfo[direction][busIdx].mNChans : 0;
  }
  int GetTotalNChannels(ERoute direction) const
  {
    int total = 0;
    for (const IBusInfo& bus : mBusInfo[direction])
      total += bus.mNChans;
    return total;
  }
};

} // namespace iplug
