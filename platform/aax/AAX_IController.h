#pragma once
// What the host tells an instance about its context, and what the instance tells the host back.
#include "AAX.h"

class AAX_IController
{
public:
  virtual ~AAX_IController() = default;
  virtual AAX_Result GetSampleRate(AAX_CSampleRate* oSampleRate) const = 0;
  virtual AAX_Result GetInputStemFormat(uint32_t* oStemFormat) const = 0;
  virtual AAX_Result GetOutputStemFormat(uint32_t* oStemFormat) const = 0;
  virtual AAX_Result SetSignalLatency(int32_t inNumSamples) = 0;
};
