#include "IPlugVST3Common.h"

#include <cmath>

namespace iplug
{

int PresetIndexFromNormalized(double x, int nPresets)
{
  const double clipped = std::fmin(std::fmax(x, 0.0), 1.0);
  return static_cast<int>(std::lround(static_cast<double>(nPresets - 1) * clipped));
}

} // namespace iplug
