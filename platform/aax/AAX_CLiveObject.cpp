/*
 * Counts live objects in one process-wide atomic; every constructor adds one and the destructor
 * takes one.
 */
#include "AAX_CLiveObject.h"

#include <atomic>

namespace
{
std::atomic<int32_t> sLiveObjects{0};
}

int32_t AAX_CLiveObject::Count()
{
  return sLiveObjects.load();
}

AAX_CLiveObject::AAX_CLiveObject()
{
  sLiveObjects.fetch_add(1);
}

// A copy is a new object and is counted, while assignment leaves the count alone.
AAX_CLiveObject::AAX_CLiveObject(const AAX_CLiveObject&)
{
  sLiveObjects.fetch_add(1);
}

AAX_CLiveObject::~AAX_CLiveObject()
{
  sLiveObjects.fetch_sub(1);
}
