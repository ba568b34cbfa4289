#include "Evenlane.h"

// Silence until the signal path is in place; replaced by the signal path.
void Evenlane::ProcessBlock(iplug::sample**, iplug::sample** outputs, int nFrames)
{
  const int nOut = mOutput1Connected ? 2 : 1;
  for (int c = 0; c < nOut; ++c)
    for (int i = 0; i < nFrames; ++i)
      outputs[c][i] = 0.0;
}
