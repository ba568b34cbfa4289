#pragma once
// The AAX description of Evenlane: one effect, one component per channel configuration with one input bus.
#include "AAX.h"
#include "AaxSetupInfo.h"
#include "IPlugStructs.h"

// Fills the record (which holds its defaults) for one channel configuration and its pair of type IDs.
void FillSetupInfo(const iplug::IOConfig& config, AAX_CTypeID nativeTypeID, AAX_CTypeID audioSuiteTypeID,
                   iplug::AaxSetupInfo& setupInfo);

// The stem format of a bus (direction 0 input, 1 output) by its channel count.
AAX_EStemFormat StemFormatForChannels(int direction, int busIdx, const iplug::IOConfig& config);
