// ProcessBlock allocates nothing: every operator new of this test program is counted while a
// block runs, over the set-ups and settings that reach every branch of the path.
#include <gtest/gtest.h>

#include "counting_allocator.h"
#include "signalpath_harness.h"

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
    const long before = CountedAllocations();
    ProcessSpan(plug, buf, start, len);
    ASSERT_EQ(CountedAllocations() - before, 0) << "block " << b;
    start += len;
  }
}

INSTANTIATE_TEST_SUITE_P(SetUps, NoAllocation,
                         ::testing::Values(AllocCase{"StereoDefaults", kStereo, 0, false},
                                           AllocCase{"StereoUpCompClipper", kStereo, 1, true},
                                           AllocCase{"MidSideClipper", kStereo, 6, true},
                                           AllocCase{"MonoClipper", kMono, 12, true},
                                           AllocCase{"SideChain", kStereoSC, 2, false}),
                         [](const ::testing::TestParamInfo<AllocCase>& paramInfo) { return std::string(paramInfo.param.name); });
} // namespace
