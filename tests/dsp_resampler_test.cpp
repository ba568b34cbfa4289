/*
 * Checks the polyphase 2× oversampler against slow double-precision references. The references use
 * a half-band sinc kernel of 4n+1 taps, windowed by a ten-term Bessel series with beta = 2π and
 * scaled to sum 2 for up-sampling and 1 for down-sampling. The tests fix the latency at 2n, the
 * impulse and constant responses of the default order, and the exact outputs of a round trip. They
 * also show that a clear, direct or requested, acts only when carried out, that stereo calls equal
 * mono calls per channel, and that the two-at-once calls equal two calls in turn.
 */
#include "dsp/Resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

namespace
{
constexpr unsigned kSeed = 5150u;

// The same seed always gives the same vector. The tests add offsets to kSeed so that each one
// draws its own stream.
std::vector<float> Noise(std::size_t count, unsigned seed)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  std::vector<float> v(count);
  for (float& x : v)
    x = dist(rng);
  return v;
}

// The ten-term series in double precision.
double SlowBessel(double x)
{
  // Computes I0(x) as the sum of ((x/2)^k / k!)^2 for k = 0 to 9. term holds (x/2)^k / k! and is
  // squared when added, and x = 0 gives exactly 1.
  double sum = 1.0;
  double term = 1.0;
  for (int k = 1; k <= 9; ++k)
  {
    term *= (0.5 * x) / k;
    sum += term * term;
  }
  return sum;
}

// The windowed half-band sinc of order n in double precision, scaled to sum `gain`.
std::vector<double> SlowKernel(int n, double gain)
{
  const double beta = 2.0 * M_PI;
  std::vector<double> k(static_cast<std::size_t>(4 * n + 1));
  double sum = 0.0;
  for (int j = 0; j <= 4 * n; ++j)
  {
    const int t = j - 2 * n;
    // Odd offsets give ±1/t, nonzero even offsets give zero (up to rounding of sin), and the
    // centre takes the limit π/2. For n = 1 the five taps are 0, 1, π/2, 1, 0 before windowing.
    const double sinc = t == 0 ? M_PI / 2.0 : std::sin(M_PI * t / 2.0) / t;
    const double u = 2.0 * j / (4.0 * n) - 1.0;
    // u runs from -1 at the first tap to 1 at the last, so the window is 1 at the centre and
    // 1/I0(2π) ≈ 1/87.1 at both ends.
    const double window = SlowBessel(beta * std::sqrt(1.0 - u * u)) / SlowBessel(beta);
    k[static_cast<std::size_t>(j)] = window * sinc;
    sum += window * sinc;
  }
  for (double& x : k)
    x *= gain / sum;
  return k;
}

// Plain convolution of a double-rate stream with every tap of the kernel.
double Convolve(const std::vector<double>& kernel, const std::vector<double>& stream, int at)
{
  double y = 0.0;
  // Causal and starting from silence: taps that reach before the start of the stream count as
  // zero, which is how a new resampler starts.
  for (int i = 0; i < static_cast<int>(kernel.size()); ++i)
    if (at - i >= 0)
      y += kernel[static_cast<std::size_t>(i)] * stream[static_cast<std::size_t>(at - i)];
  return y;
}

struct RoundTrip
{
  std::vector<float> mFirst;
  std::vector<float> mSecond;
  std::vector<float> mOut;
};

// Each input goes up to two double-rate samples and straight back down, so mOut is the round trip
// and mFirst and mSecond are the two upsampled phases.
RoundTrip RunStream(Resampler& r, const std::vector<float>& in)
{
  RoundTrip t;
  for (const float x : in)
  {
    float a = 0.0f, b = 0.0f, y = 0.0f;
    r.Upsample(x, a, b);
    r.Dwnsample(a, b, y);
    t.mFirst.push_back(a);
    t.mSecond.push_back(b);
    t.mOut.push_back(y);
  }
  return t;
}

std::vector<float> Impulse(std::size_t count)
{
  std::vector<float> v(count, 0.0f);
  v[0] = 1.0f;
  return v;
}

TEST(Resampler, DefaultOrderHasLatencyForty)
{
  Resampler r;
  EXPECT_EQ(r.GetLatency(), 40);
  for (const int n : {1, 2, 7, 20})
  {
    r.SetUpResampler(n);
    // The latency is 2n single-rate calls, so the default of 40 corresponds to order 20.
    EXPECT_EQ(r.GetLatency(), 2 * n);
  }
}

TEST(Resampler, BesselKeepsExactlyTenTerms)
{
  // Compares against the same ten-term series to a relative 2e-7. The next check uses C++17's
  // std::cyl_bessel_i to show the sum is cut off rather than exact.
  EXPECT_NEAR(Resampler::Bessel(6.2831855f), 87.10779f, 2e-5);
  for (const float x : {0.0f, 0.5f, 1.0f, 3.0f, 6.2831855f})
    EXPECT_NEAR(Resampler::Bessel(x), SlowBessel(x), 2e-7 * SlowBessel(x)) << "x " << x;
  // The terms left out still weigh about 0.0007 at 2*pi.
  const double omitted = std::cyl_bessel_i(0.0, 2.0 * M_PI) - Resampler::Bessel(6.2831855f);
  EXPECT_GT(omitted, 0.0006);
  EXPECT_LT(omitted, 0.0008);
}

// 81 taps: a first output only at the centre, 20 calls late; second outputs in calls 0 to 39.
TEST(Resampler, UpsampledImpulseSpansTheKernel)
{
  Resampler r;
  const RoundTrip t = RunStream(r, Impulse(200));
  for (std::size_t k = 0; k < t.mFirst.size(); ++k)
  {
    if (k == 20)
    {
      // This is twice the gain-1 centre tap 0.500043 found in the down-sampling test, because the
      // up-sampling kernel sums to 2.
      EXPECT_NEAR(t.mFirst[k], 1.000085f, 1e-6);
    }
    else
    {
      EXPECT_EQ(t.mFirst[k], 0.0f) << "call " << k;
    }
    if (k < 40)
    {
      EXPECT_NE(t.mSecond[k], 0.0f) << "call " << k;
    }
    else
    {
      EXPECT_EQ(t.mSecond[k], 0.0f) << "call " << k;
    }
  }
}

TEST(Resampler, DownsamplerCentreTapAndKernelSum)
{
  Resampler r;
  float y = 0.0f;
  // The impulse enters as the earlier sample of the first pair. After 21 calls it sits under the
  // centre tap, so y is that tap alone.
  for (int k = 0; k < 21; ++k)
    r.Dwnsample(k == 0 ? 1.0f : 0.0f, 0.0f, y);
  EXPECT_NEAR(y, 0.500043f, 1e-6);
  // The unscaled centre tap is pi/2, so the kernel sum is pi/2 over the scaled one.
  EXPECT_NEAR(1.5707964f / y, 3.141325f, 2e-6);
}

TEST(Resampler, RoundTripOfImpulse)
{
  Resampler r;
  const std::vector<float> out = RunStream(r, Impulse(400)).mOut;
  EXPECT_EQ(out[0], 0.0f);
  // The round trip peaks at the latency of 40 and is symmetric about it. From call 80 on it is
  // exactly zero, because both 40-call spans have passed.
  EXPECT_NEAR(out[40], 0.9784f, 5e-5);
  EXPECT_NEAR(out[39], 0.02166f, 5e-6);
  EXPECT_NEAR(out[41], 0.02166f, 5e-6);
  for (std::size_t d = 1; d <= 40; ++d)
  {
    EXPECT_NEAR(out[40 + d], out[40 - d], 1e-7) << "distance " << d;
    EXPECT_LT(std::fabs(out[40 + d]), out[40]);
  }
  for (std::size_t k = 80; k < out.size(); ++k)
    EXPECT_EQ(out[k], 0.0f) << "call " << k;
}

// A constant input settles to the same bits on every call: no seam where the positions wrap.
TEST(Resampler, ConstantInputSettlesWithoutSeam)
{
  Resampler r;
  const RoundTrip t = RunStream(r, std::vector<float>(500, 1.0f));
  for (std::size_t k = 0; k < t.mOut.size(); ++k)
  {
    SCOPED_TRACE(k);
    // The first phase settles at call 20 (centre tap only), the second at 39 (all odd taps), and
    // the round trip at 79. After that, each value must repeat bit for bit.
    if (k >= 20)
    {
      ASSERT_EQ(t.mFirst[k], t.mFirst[20]);
    }
    if (k >= 39)
    {
      ASSERT_EQ(t.mSecond[k], t.mSecond[39]);
    }
    if (k >= 79)
    {
      ASSERT_EQ(t.mOut[k], t.mOut[79]);
    }
  }
  EXPECT_NEAR(t.mFirst[20], 1.000085f, 1e-6);
  // The two phases add up to the kernel sum: 1.000085 + 0.999915 = 2.
  EXPECT_NEAR(t.mSecond[39], 0.999915f, 1e-6);
  EXPECT_NEAR(t.mOut[79], 0.9999998f, 1e-7);
}

class ResamplerOrder : public ::testing::TestWithParam<int>
{
};

// Polyphase up-sampling against the zero-stuffed stream through the full kernel.
TEST_P(ResamplerOrder, UpsampleMatchesSlowConvolution)
{
  const int n = GetParam();
  SCOPED_TRACE(::testing::Message() << "seed " << kSeed);
  Resampler r;
  r.SetUpResampler(n);
  // Input t sits at index 2t of the zero-stuffed stream, and a and b must match the full
  // convolution at indices 2t and 2t + 1.
  const std::vector<double> kernel = SlowKernel(n, 2.0);
  // 12n + 300 inputs pass the whole kernel many times, so the comparison covers steady running as
  // well as the start.
  const std::vector<float> in = Noise(static_cast<std::size_t>(12 * n + 300), kSeed);
  std::vector<double> stuffed;
  for (std::size_t t = 0; t < in.size(); ++t)
  {
    stuffed.push_back(in[t]);
    stuffed.push_back(0.0);
    float a = 0.0f, b = 0.0f;
    r.Upsample(in[t], a, b);
    const int m = static_cast<int>(2 * t);
    ASSERT_NEAR(a, Convolve(kernel, stuffed, m), 4e-6) << "call " << t;
    ASSERT_NEAR(b, Convolve(kernel, stuffed, m + 1), 4e-6) << "call " << t;
  }
}

// Polyphase down-sampling against the full kernel at the instant of the earlier sample.
TEST_P(ResamplerOrder, DwnsampleMatchesSlowConvolution)
{
  const int n = GetParam();
  SCOPED_TRACE(::testing::Message() << "seed " << kSeed + 1);
  Resampler r;
  r.SetUpResampler(n);
  const std::vector<double> kernel = SlowKernel(n, 1.0);
  const std::vector<float> in = Noise(static_cast<std::size_t>(2 * (12 * n + 300)), kSeed + 1);
  const std::vector<double> stream(in.begin(), in.end());
  for (std::size_t t = 0; 2 * t < in.size(); ++t)
  {
    float y = 0.0f;
    r.Dwnsample(in[2 * t], in[2 * t + 1], y);
    // Each call takes samples 2t and 2t + 1 of the double-rate stream, and y must equal the gain-1
    // convolution at index 2t.
    ASSERT_NEAR(y, Convolve(kernel, stream, static_cast<int>(2 * t)), 4e-6) << "call " << t;
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, ResamplerOrder, ::testing::Values(1, 2, 5, 20));

// Clearing restarts from silence wherever the positions stand: bit for bit like a new oversampler.
TEST(Resampler, ClearMidStreamRestartsFromSilence)
{
  SCOPED_TRACE(::testing::Message() << "seed " << kSeed + 2);
  const std::vector<float> in = Noise(300, kSeed + 2);
  // Clears after 1, 57, 81 and 130 calls, so the positions stand at different places when the
  // clear happens.
  for (const std::size_t before : {std::size_t{1}, std::size_t{57}, std::size_t{81}, std::size_t{130}})
  {
    Resampler used;
    RunStream(used, std::vector<float>(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(before)));
    used.ClearResampler();
    Resampler fresh;
    const RoundTrip a = RunStream(used, in);
    const RoundTrip b = RunStream(fresh, in);
    EXPECT_EQ(a.mFirst, b.mFirst) << "cleared after " << before;
    EXPECT_EQ(a.mSecond, b.mSecond) << "cleared after " << before;
    EXPECT_EQ(a.mOut, b.mOut) << "cleared after " << before;
  }
}

TEST(Resampler, RequestedClearWaitsForTheAudioThread)
{
  const std::vector<float> in = Noise(200, kSeed + 3);
  Resampler requested;
  Resampler reference;
  RunStream(requested, in);
  RunStream(reference, in);

  requested.RequestClear();
  // A request alone changes nothing: outputs still equal the reference until ClearIfRequested
  // carries it out.
  EXPECT_EQ(RunStream(requested, in).mOut, RunStream(reference, in).mOut);

  EXPECT_TRUE(requested.ClearIfRequested());
  reference.ClearResampler();
  EXPECT_EQ(RunStream(requested, in).mOut, RunStream(reference, in).mOut);

  // A carried-out request is used up, so a second ClearIfRequested returns false and leaves the
  // stream untouched.
  EXPECT_FALSE(requested.ClearIfRequested());
  EXPECT_EQ(RunStream(requested, in).mOut, RunStream(reference, in).mOut);
}

// Each stereo channel equals, bit for bit, the mono operation on that channel alone.
TEST(Resampler, StereoEqualsMonoPerChannel)
{
  SCOPED_TRACE(::testing::Message() << "seed " << kSeed + 4);
  const std::vector<float> left = Noise(400, kSeed + 4);
  const std::vector<float> right = Noise(400, kSeed + 5);
  Resampler stereo;
  Resampler monoL;
  Resampler monoR;
  for (std::size_t k = 0; k < left.size(); ++k)
  {
    SCOPED_TRACE(k);
    float l1 = 0.0f, r1 = 0.0f, l2 = 0.0f, r2 = 0.0f;
    // Upsample2 takes (left, right) and returns the first phase of both channels, then the second
    // phase.
    stereo.Upsample2(left[k], right[k], l1, r1, l2, r2);
    float ml1 = 0.0f, ml2 = 0.0f, mr1 = 0.0f, mr2 = 0.0f;
    monoL.Upsample(left[k], ml1, ml2);
    monoR.Upsample(right[k], mr1, mr2);
    ASSERT_EQ(l1, ml1);
    ASSERT_EQ(l2, ml2);
    ASSERT_EQ(r1, mr1);
    ASSERT_EQ(r2, mr2);

    // Down-sample an unrelated double-rate pair per channel.
    float outL = 0.0f, outR = 0.0f, monoOutL = 0.0f, monoOutR = 0.0f;
    // Dwnsample2 takes the earlier double-rate sample of both channels, then the later one, as the
    // two mono calls show.
    stereo.Dwnsample2(left[k], right[k], right[(k + 1) % right.size()], left[(k + 3) % left.size()], outL, outR);
    monoL.Dwnsample(left[k], right[(k + 1) % right.size()], monoOutL);
    monoR.Dwnsample(right[k], left[(k + 3) % left.size()], monoOutR);
    ASSERT_EQ(outL, monoOutL);
    ASSERT_EQ(outR, monoOutR);
  }
}
} // namespace

class ResamplerTwice : public ::testing::TestWithParam<int>
{
};

// Two stereo calls at once equal, bit for bit, the same two calls in turn on a twin: single and
// double steps mixed at random so that both meet the ring's wrap at every offset.
TEST_P(ResamplerTwice, EqualsTwoCallsInTurn)
{
  const int n = GetParam();
  const unsigned seed = kSeed + 10u + static_cast<unsigned>(n);
  SCOPED_TRACE(::testing::Message() << "seed " << seed << " order " << n);
  Resampler twice;
  Resampler inTurn;
  twice.SetUpResampler(n);
  inTurn.SetUpResampler(n);
  // Enough steps that the 4n + 1 tap positions wrap at least six times.
  const std::size_t steps = static_cast<std::size_t>(6 * (4 * n + 1) + 40);
  // Each step draws twelve values. A single step uses x[0..1] to up-sample and x[2..5] to
  // down-sample, and a double step uses x[0..3] and x[4..11].
  const std::vector<float> in = Noise(12 * steps, seed);
  std::mt19937 pick(seed);
  // Double steps are picked 60% of the time, so the number of calls made before any given step
  // varies and the double calls meet the ring at many offsets.
  std::bernoulli_distribution pairStep(0.6);
  std::size_t k = 0;
  for (std::size_t step = 0; step < steps; ++step)
  {
    SCOPED_TRACE(::testing::Message() << "step " << step);
    const float* x = &in[12 * step];
    if (!pairStep(pick))
    {
      float got[6] = {}, expect[6] = {};
      twice.Upsample2(x[0], x[1], got[0], got[1], got[2], got[3]);
      inTurn.Upsample2(x[0], x[1], expect[0], expect[1], expect[2], expect[3]);
      twice.Dwnsample2(x[2], x[3], x[4], x[5], got[4], got[5]);
      inTurn.Dwnsample2(x[2], x[3], x[4], x[5], expect[4], expect[5]);
      ASSERT_EQ(std::vector<float>(got, got + 6), std::vector<float>(expect, expect + 6)) << "single call";
      ++k;
      continue;
    }
    float out1[4] = {}, out2[4] = {};
    // out1 receives the first phase of both calls (L1, R1, L2, R2) and out2 the second phase,
    // which is why the expected values are interleaved this way.
    twice.Upsample2Twice(x, out1, out2);
    std::vector<float> expect(8);
    inTurn.Upsample2(x[0], x[1], expect[0], expect[1], expect[4], expect[5]);
    inTurn.Upsample2(x[2], x[3], expect[2], expect[3], expect[6], expect[7]);
    std::vector<float> got(out1, out1 + 4);
    got.insert(got.end(), out2, out2 + 4);
    ASSERT_EQ(got, expect) << "upsampling";

    float y[4] = {};
    // The first pointer holds each call's earlier samples (L, R for call one, then call two), and
    // the second pointer holds the later ones. y returns L, R of call one, then of call two.
    twice.Dwnsample2Twice(x + 4, x + 8, y);
    std::vector<float> expectY(4);
    inTurn.Dwnsample2(x[4], x[5], x[8], x[9], expectY[0], expectY[1]);
    inTurn.Dwnsample2(x[6], x[7], x[10], x[11], expectY[2], expectY[3]);
    ASSERT_EQ(std::vector<float>(y, y + 4), expectY) << "downsampling";
    // k counts single-rate calls, two per double step.
    k += 2;
  }
  // Enough calls that every position has wrapped several times.
  EXPECT_GT(k, static_cast<std::size_t>(4 * (4 * n + 1)));
}

// Adds order 3, so a kernel of 13 taps is tested as well.
INSTANTIATE_TEST_SUITE_P(Orders, ResamplerTwice, ::testing::Values(1, 2, 3, 5, 20));
