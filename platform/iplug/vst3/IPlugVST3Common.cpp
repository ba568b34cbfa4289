/*
 * These are two helpers shared by the processor and the controller: preset selection from a
 * normalised value, and float-precision equality.
 */
#include "IPlugVST3Common.h"

#include <cmath>

namespace iplug
{

int PresetIndexFromNormalized(double x, int nPresets)
{
  const double clipped = std::fmin(std::fmax(x, 0.0), 1.0);
  return static_cast<int>(std::lround(static_cast<double>(nPresets - 1) * clipped));
}

bool IsHostEcho(double value, double current)
{
  return static_cast<float>(value) == static_cast<float>(current);
}

} // namespace iplug
