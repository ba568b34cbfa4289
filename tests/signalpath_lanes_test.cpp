// The lane operations lane by lane against their one-float definitions, bit for bit, on the values
// where forms could part: signed zeros, infinities, NaN, subnormals. The same tests run on the SSE
// form and on the scalar form (make test-scalar), so both meet the same definitions.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

#include "SignalPair.h"

namespace
{
const float kValues[] = {0.0f,      -0.0f,   1.5f,    -2.25f,  0.1f,    INFINITY,
                         -INFINITY, FLT_MAX, FLT_MIN, 1e-40f,  -3e-39f, std::numeric_limits<float>::quiet_NaN()};

std::uint32_t Bits(float x)
{
  std::uint32_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

float FromBits(std::uint32_t b)
{
  float x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

std::string Described(float x)
{
  std::ostringstream s;
  s << x << " (0x" << std::hex << Bits(x) << ")";
  return s.str();
}

// Exactly the same bits; a computed NaN only needs to be a NaN (its sign and payload are the
// processor's, and a constant-folded reference need not share them).
::testing::AssertionResult Same(float got, float expected, bool computed)
{
  if (Bits(got) == Bits(expected) || (computed && std::isnan(got) && std::isnan(expected)))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << Described(got) << ", expected " << Described(expected);
}

const SignalPair kSet = SignalPair::All(1.0f);
const SignalPair kClear = SignalPair::All(0.0f);

struct BinaryCase
{
  const char* name;
  SignalPair (*lanes)(SignalPair, SignalPair);
  float (*plain)(float, float);
  bool computed; // an arithmetic result, rather than one of the operands or a flag
};

// A comparison shows its mask by selecting between 1 and 0.
const BinaryCase kBinaryCases[] = {
  {"a + b", [](SignalPair a, SignalPair b) { return a + b; }, [](float x, float y) { return x + y; }, true},
  {"a - b", [](SignalPair a, SignalPair b) { return a - b; }, [](float x, float y) { return x - y; }, true},
  {"a * b", [](SignalPair a, SignalPair b) { return a * b; }, [](float x, float y) { return x * y; }, true},
  {"a > b", [](SignalPair a, SignalPair b) { return SignalSelect(a > b, kSet, kClear); },
   [](float x, float y) { return x > y ? 1.0f : 0.0f; }, false},
  {"a >= b", [](SignalPair a, SignalPair b) { return SignalSelect(a >= b, kSet, kClear); },
   [](float x, float y) { return x >= y ? 1.0f : 0.0f; }, false},
  {"a < b", [](SignalPair a, SignalPair b) { return SignalSelect(a < b, kSet, kClear); },
   [](float x, float y) { return x < y ? 1.0f : 0.0f; }, false},
  {"a <= b", [](SignalPair a, SignalPair b) { return SignalSelect(a <= b, kSet, kClear); },
   [](float x, float y) { return x <= y ? 1.0f : 0.0f; }, false},
  {"SignalMax", [](SignalPair a, SignalPair b) { return SignalMax(a, b); },
   [](float x, float y) { return x > y ? x : y; }, false},
  {"SignalMin", [](SignalPair a, SignalPair b) { return SignalMin(a, b); },
   [](float x, float y) { return x < y ? x : y; }, false},
  // Masks select between masks, as the gains choose their direction by the slope's sign.
  {"select of masks",
   [](SignalPair a, SignalPair b) { return SignalSelect(SignalSelect(a >= kClear, a > b, b > a), a, b); },
   [](float x, float y) { return (x >= 0.0f ? x > y : y > x) ? x : y; }, false},
  {"flip sign where b < 0", [](SignalPair a, SignalPair b) { return SignalFlipSign(b < kClear, a); },
   [](float x, float y) { return y < 0.0f ? FromBits(Bits(x) ^ 0x80000000u) : x; }, false},
};

struct UnaryCase
{
  const char* name;
  SignalPair (*lanes)(SignalPair);
  float (*plain)(float);
  bool computed;
};

const UnaryCase kUnaryCases[] = {
  {"SignalAbs", [](SignalPair a) { return SignalAbs(a); }, [](float x) { return FromBits(Bits(x) & 0x7fffffffu); },
   false},
  {"SignalSqrt", [](SignalPair a) { return SignalSqrt(a); }, [](float x) { return std::sqrt(x); }, true},
};

// Every ordered pair of the values, the pair's first value in the first lane and its second in
// the second lane of a, the other way round in b: each lane meets every combination.
TEST(SignalLanes, BinaryOperationsLaneByLane)
{
  for (const BinaryCase& c : kBinaryCases)
    for (const float x : kValues)
      for (const float y : kValues)
      {
        const SignalPair r = c.lanes(SignalPairOf(x, y), SignalPairOf(y, x));
        EXPECT_TRUE(Same(SignalPairFirst(r), c.plain(x, y), c.computed)) << c.name << " of " << x << ", " << y;
        EXPECT_TRUE(Same(SignalPairSecond(r), c.plain(y, x), c.computed)) << c.name << " of " << y << ", " << x;
      }
}

TEST(SignalLanes, UnaryOperationsLaneByLane)
{
  for (const UnaryCase& c : kUnaryCases)
    for (const float x : kValues)
      for (const float y : {-x, 0.25f})
      {
        const SignalPair r = c.lanes(SignalPairOf(x, y));
        EXPECT_TRUE(Same(SignalPairFirst(r), c.plain(x), c.computed)) << c.name << " of " << x;
        EXPECT_TRUE(Same(SignalPairSecond(r), c.plain(y), c.computed)) << c.name << " of " << y;
      }
}

// Loads and stores move exactly their lanes, in order, from and to any alignment, and nothing
// beside them; the broadcasts and the quad's halves take the lanes they name.
TEST(SignalLanes, LayoutOfPairsAndQuads)
{
  alignas(16) float memory[9] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f};
  const float* odd = memory + 1;
  const SignalPair p = SignalPair::Load(odd);
  EXPECT_EQ(SignalPairFirst(p), 2.0f);
  EXPECT_EQ(SignalPairSecond(p), 3.0f);
  EXPECT_EQ(SignalPairFirst(SignalPairOfSecond(p)), 3.0f);
  EXPECT_EQ(SignalPairSecond(SignalPairOfFirst(p)), 2.0f);
  EXPECT_EQ(SignalPairSecond(SignalPair::All(7.5f)), 7.5f);

  float out[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
  SignalPairOf(10.0f, 11.0f).Store(out + 1);
  EXPECT_EQ(out[0], -1.0f);
  EXPECT_EQ(out[1], 10.0f);
  EXPECT_EQ(out[2], 11.0f);
  EXPECT_EQ(out[3], -1.0f);

  float quad[6] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
  SignalQuadLoad(odd, memory + 6).Store(quad + 1);
  const float expectedQuad[6] = {-1.0f, 2.0f, 3.0f, 7.0f, 8.0f, -1.0f};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(quad[i], expectedQuad[i]) << "slot " << i;

  // Arithmetic on a quad is lane by lane across both halves.
  (SignalQuad::Load(odd) * SignalQuad::All(2.0f) + SignalQuad::Load(memory + 5)).Store(quad + 1);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(quad[i + 1], odd[i] * 2.0f + memory[5 + i]) << "lane " << i;
}

// A build that asks for the scalar form gets it (and, on x86-64, one that does not gets SSE),
// so that the scalar run of the tests is one.
TEST(SignalLanes, FormIsTheOneTheBuildAsksFor) { EXPECT_EQ(kSignalLanesScalar, EVENLANE_SCALAR_SIMD_OPTION != 0); }
} // namespace
