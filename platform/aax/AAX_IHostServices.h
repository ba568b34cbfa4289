#pragma once
// What the host offers the plug-in for diagnostics: assertion reports and trace messages.
#include "AAX.h"

class AAX_IHostServices
{
public:
  virtual ~AAX_IHostServices() = default;
  virtual AAX_Result HandleAssertFailure(const char* inFile, int32_t inLine, const char* inNote, int32_t inFlags) = 0;
  virtual AAX_Result Trace(int32_t inPriority, const char* inMessage) = 0;
};
