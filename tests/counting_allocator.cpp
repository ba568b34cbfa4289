/*
 * Counts each call of the replaced global operator new atomically and serves it from malloc; both
 * deletes return memory through free.
 */
#include "counting_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<long> sAllocations{0};
}

long CountedAllocations()
{
  return sAllocations.load();
}

void* operator new(std::size_t size)
{
  sAllocations.fetch_add(1);
  // Asks malloc for at least one byte, so a zero-size new still gets its own block.
  if (void* p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
  std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
  std::free(p);
}
