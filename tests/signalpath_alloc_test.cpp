// ProcessBlock allocates nothing: every operator new of this test program is counted while a
// block runs, over the set-ups and settings that reach every branch of the path.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "signalpath_harness.h"

namespace
{
std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};
} // namespace

void* operator new(std::size_t size)
{
  if (gCounting.load())
    gAllocations.fetch_add(1);
  if (void* p = std::malloc(size == 0 ? 1 : size))
    return p;
  throw std::bad_alloc();
}

// Out of line, so that the compiler does not pair a new expression with the free inside.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace
{
struct AllocCase
{
  const char* name;
  SignalLayout layout;
  int preset;
  bool clipper;
};

void PrintTo(const AllocCase& c, std::ostream* os) { *os << c.name; }

class NoAllocation : public ::testing::TestWithParam<AllocCase>
{
};

TEST_P(NoAllocation, AroundProcessBlock)
{
  const AllocCase& c = GetParam();
  SignalPlug plug;
  plug.RestorePreset(c.preset);
  plug.Set(kOCL, c.clipper ? 1 : 0);
  plug.Set(kSidechain, c.layout.sideChain > 0 ? 1 : 0);
  plug.Prepare(48000.0, c.layout);
  const int n = 24000;
  SignalBuffers buf(n);
  for (size_t ch = 0; ch < 4; ++ch)
    buf.in[ch] = SteppedNoise(n, 48000.0, 70 + static_cast<uint32_t>(ch));
  const std::vector<int> sizes = {512, 0, 1, 7, 2048};
  int start = 0;
  for (size_t b = 0; start < n; ++b)
  {
    const int len = BlockLength(sizes, b, start, n);
    if (b % 7 == 3)
      plug.Set(kOCL, c.clipper ? 1 : 0); // asks the audio thread to clear the oversampler
    gAllocations.store(0);
    gCounting.store(true);
    ProcessSpan(plug, buf, start, len);
    gCounting.store(false);
    ASSERT_EQ(gAllocations.load(), 0) << "block " << b;
    start += len;
  }
}

INSTANTIATE_TEST_SUITE_P(SetUps, NoAllocation,
                         ::testing::Values(AllocCase{"StereoDefaults", kStereo, 0, false},
                                           AllocCase{"StereoUpCompClipper", kStereo, 1, true},
                                           AllocCase{"MidSideClipper", kStereo, 6, true},
                                           AllocCase{"MonoClipper", kMono, 12, true},
                                           AllocCase{"SideChain", kStereoSC, 2, false}),
                         [](const ::testing::TestParamInfo<AllocCase>& info) { return std::string(info.param.name); });
} // namespace
