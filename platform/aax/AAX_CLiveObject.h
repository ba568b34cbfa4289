#pragma once
#include <cstdint>

// Base of every object handed to the host by a creation callback: counts the live ones,
// so that the module knows when it may be unloaded.
class AAX_CLiveObject
{
public:
  static int32_t Count();

protected:
  AAX_CLiveObject();
  AAX_CLiveObject(const AAX_CLiveObject&);
  AAX_CLiveObject& operator=(const AAX_CLiveObject&) = default;
  ~AAX_CLiveObject();
};
