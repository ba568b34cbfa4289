#pragma once
// The seed of a test's randomness: EVENLANE_SEED when set, else the one the test gives (a fixed one,
// or a fresh one from std::random_device). It is printed when chosen, so that a run a sanitizer or a
// crash stops can be repeated too, and every failure while it lives shows it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

class TestSeed
{
public:
  explicit TestSeed(uint32_t fallback)
  : mSeed(Choose(fallback))
  , mTrace(__FILE__, __LINE__, Describe(mSeed))
  {
    std::cout << Describe(mSeed) << std::endl;
  }
  uint32_t Value() const { return mSeed; }

private:
  static uint32_t Choose(uint32_t fallback)
  {
    const char* text = std::getenv("EVENLANE_SEED");
    if (!text)
      return fallback;
    char* end = nullptr;
    const unsigned long seed = std::strtoul(text, &end, 0);
    if (*text == '\0' || *end != '\0' || seed > UINT32_MAX)
    {
      ADD_FAILURE() << "EVENLANE_SEED=" << text << " is not a seed (a number from 0 to " << UINT32_MAX << ")";
      return fallback;
    }
    return static_cast<uint32_t>(seed);
  }
  static std::string Describe(uint32_t seed)
  {
    return "seed " + std::to_string(seed) + " (repeat with EVENLANE_SEED=" + std::to_string(seed) + ")";
  }

  uint32_t mSeed;
  ::testing::ScopedTrace mTrace;
};
