// What the editor's bitmaps show, checked on their pixels: the bar meters and limit markers frame
// by frame, the knobs from minimum to maximum, the two states of the switches, and the background
// with its scale overlay.
#include "art_image.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

enum class From { kLeft, kRight };

constexpr int kMeterFrames = 80;
constexpr int kBarPixels = 440; // 220 points
constexpr int kBarHeightPixels = 10;

// Where frame k of a bar strip ends, in pixels from the end it grows from: (k - 1) / 79 of the bar.
double BarEnd(int frame) { return double(frame) / (kMeterFrames - 1) * kBarPixels; }

// Column x counted from the end the bar grows from.
int FromEnd(int x, From from) { return from == From::kLeft ? x : kBarPixels - 1 - x; }

struct MeterCase {
  const char* mName;
  From mFrom;
};

const MeterCase kMeters[] = {
    {"GainMeter.png", From::kLeft}, // boost, from 0 dB at its left end
    {"AttnMeter.png", From::kRight}, // cut, from 0 dB at its right end
    {"ClipMeter.png", From::kRight}, // clipper, likewise
};

TEST(ArtMetersTest, FrameKFillsItsShareOfTheBarFromItsOwnEnd) {
  for (const MeterCase& c : kMeters) {
    SCOPED_TRACE(c.mName);
    const ArtImage image(c.mName, kMeterFrames);
    ASSERT_TRUE(image.Loaded());
    EXPECT_EQ(image.CoveredPixels(0, 0, kBarHeightPixels), 0) << "the first frame is empty";
    double previous = -1;
    for (int k = 0; k < kMeterFrames; ++k) {
      const double end = BarEnd(k);
      double filled = 0;
      int misplaced = 0, uneven = 0;
      for (int x = 0; x < kBarPixels; ++x) {
        const int alpha = image.Alpha(k, x, kBarHeightPixels / 2);
        const int d = FromEnd(x, c.mFrom);
        misplaced += (d + 1 <= end && alpha != 255) || (d >= end && alpha != 0);
        for (int y = 0; y < kBarHeightPixels; ++y)
          uneven += image.Alpha(k, x, y) != alpha;
        filled += alpha / 255.0;
      }
      EXPECT_EQ(misplaced, 0) << "frame " << k + 1 << " fills up to " << end << " pixels from its end";
      EXPECT_EQ(uneven, 0) << "frame " << k + 1 << " fills the bar's full height";
      EXPECT_NEAR(filled, end, 0.02) << "frame " << k + 1;
      EXPECT_GT(filled, previous) << "frame " << k + 1;
      previous = filled;
    }
    EXPECT_EQ(image.CoveredPixels(kMeterFrames - 1, 0, kBarHeightPixels), kBarPixels * kBarHeightPixels)
        << "the last frame is full";
  }
}

TEST(ArtMetersTest, MarkerFrameKShowsAThinTickWhereTheBarOfFrameKEnds) {
  const MeterCase markers[] = {
      {"MGMeter.png", From::kLeft},  // MaxGain, placed like the boost meter
      {"MAMeter.png", From::kRight}, // MaxAttn, placed like the cut meters
  };
  constexpr double kMaxTickPixels = 4; // two points at most
  for (const MeterCase& c : markers) {
    SCOPED_TRACE(c.mName);
    const ArtImage image(c.mName, kMeterFrames);
    ASSERT_TRUE(image.Loaded());
    EXPECT_EQ(image.CoveredPixels(0, 0, kBarHeightPixels), 0) << "the first frame shows nothing";
    for (int k = 1; k < kMeterFrames; ++k) {
      const double end = BarEnd(k);
      double tick = 0;
      int outside = 0;
      for (int x = 0; x < kBarPixels; ++x) {
        const int alpha = image.Alpha(k, x, kBarHeightPixels / 2);
        const int d = FromEnd(x, c.mFrom);
        outside += alpha != 0 && (d + 1 <= end - kMaxTickPixels || d >= end);
        tick += alpha / 255.0;
      }
      EXPECT_EQ(outside, 0) << "frame " << k + 1 << ": the tick ends " << end << " pixels from its end";
      EXPECT_GE(tick, 1.0) << "frame " << k + 1 << ": the tick is visible";
      EXPECT_LE(tick, kMaxTickPixels) << "frame " << k + 1 << ": the tick is thin";
      EXPECT_EQ(image.CoveredPixels(k, 0, kBarHeightPixels),
                image.CoveredPixels(k, kBarHeightPixels / 2, kBarHeightPixels / 2 + 1) * kBarHeightPixels)
          << "frame " << k + 1 << ": the tick spans the bar's height";
    }
  }
}

// Where a knob's value arc starts: its parameter's minimum, maximum or centre.
enum class ArcFrom { kMinimum, kMaximum, kCentre };

struct KnobCase {
  const char* mName;
  int mFrames;
  ArcFrom mFrom;
};

const KnobCase kKnobs[] = {
    {"Knob.png", 101, ArcFrom::kMinimum},          {"BlueKnob.png", 101, ArcFrom::kMinimum},
    {"SmallKnob.png", 101, ArcFrom::kMinimum},     {"Ave2RelKnob.png", 100, ArcFrom::kMinimum},
    {"KnobRev.png", 101, ArcFrom::kMaximum},       {"KnobRevYellow.png", 101, ArcFrom::kMaximum},
    {"TrimKnob.png", 101, ArcFrom::kCentre},
};

TEST(ArtKnobsTest, EveryFrameIsDifferent) {
  for (const KnobCase& c : kKnobs) {
    SCOPED_TRACE(c.mName);
    const ArtImage image(c.mName, c.mFrames);
    ASSERT_TRUE(image.Loaded());
    std::set<std::vector<uint32_t>> frames;
    for (int i = 0; i < c.mFrames; ++i) {
      std::vector<uint32_t> pixels;
      for (int y = 0; y < image.FrameHeight(); ++y)
        for (int x = 0; x < image.Width(); ++x)
          pixels.push_back(image.Pixel(i, x, y));
      frames.insert(pixels);
    }
    EXPECT_EQ(frames.size(), size_t(c.mFrames));
  }
}

// The lit arc is the only part whose area changes from frame to frame, so the light of a frame
// rises and falls with the arc's length.
TEST(ArtKnobsTest, ArcGrowsFromItsStartTowardsTheValue) {
  for (const KnobCase& c : kKnobs) {
    SCOPED_TRACE(c.mName);
    const ArtImage image(c.mName, c.mFrames);
    ASSERT_TRUE(image.Loaded());
    const int centre = (c.mFrames - 1) / 2;
    for (int i = 1; i < c.mFrames; ++i) {
      const double before = image.FrameLuminance(i - 1), now = image.FrameLuminance(i);
      const bool growing = c.mFrom == ArcFrom::kMinimum || (c.mFrom == ArcFrom::kCentre && i > centre);
      if (growing)
        EXPECT_GT(now, before) << "frame " << i + 1;
      else
        EXPECT_LT(now, before) << "frame " << i + 1;
    }
  }
}

TEST(ArtKnobsTest, LowerEighteenPointsOfEveryFrameStayClearForTheValueText) {
  constexpr int kValueStripPixels = 36;
  for (const KnobCase& c : kKnobs) {
    SCOPED_TRACE(c.mName);
    const ArtImage image(c.mName, c.mFrames);
    ASSERT_TRUE(image.Loaded());
    int covered = 0;
    for (int i = 0; i < c.mFrames; ++i)
      covered += image.CoveredPixels(i, image.FrameHeight() - kValueStripPixels, image.FrameHeight());
    EXPECT_EQ(covered, 0);
  }
}

TEST(ArtSwitchesTest, EngagedStateIsLitAndPlainlyDifferent) {
  for (const char* name : {"SmallBtn.png", "LinkBtn.png", "Btn.png"}) {
    SCOPED_TRACE(name);
    const ArtImage image(name, 2);
    ASSERT_TRUE(image.Loaded());
    EXPECT_FALSE(image.SameFrames(0, 1));
    EXPECT_GT(image.FrameLuminance(1), 1.25 * image.FrameLuminance(0));
  }
}

struct Rect {
  double mLeft, mTop, mRight, mBottom; // points
};

TEST(ArtBackgroundTest, IsOpaque) {
  const ArtImage image("Background.png", 1);
  ASSERT_TRUE(image.Loaded());
  EXPECT_EQ(image.CoveredPixels(0, 0, image.FrameHeight()), image.Width() * image.FrameHeight());
  int translucent = 0;
  for (int y = 0; y < image.FrameHeight(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      translucent += image.Alpha(0, x, y) != 255;
  EXPECT_EQ(translucent, 0);
}

// The editor draws the radio groups' option texts and the knobs' value texts over these areas.
TEST(ArtBackgroundTest, LeavesRadioGroupsAndValueTextsPlain) {
  const Rect plain[] = {
      {198, 112, 520, 128}, // Mode options
      {152, 34, 222, 50},   // Detector options
      // Value texts: (left, bottom - 18, right, bottom + 4) of each knob
      {11, 79, 64, 101},    // Input Trim
      {904, 74, 957, 96},   // Output Trim
      {838, 74, 891, 96},   // Output Mix
      {240, 59, 509, 81},   // set 1: Thresh, Ratio, MaxGain, MaxAttn
      {541, 59, 810, 81},   // set 2
      {138, 70, 228, 92},   // SC HPF, Ave2 Rel
      {833, 126, 880, 148}, // OCL Level
  };
  const ArtImage image("Background.png", 1);
  ASSERT_TRUE(image.Loaded());
  for (const Rect& r : plain) {
    SCOPED_TRACE(testing::Message() << "(" << r.mLeft << ", " << r.mTop << ", " << r.mRight << ", " << r.mBottom << ")");
    int marked = 0;
    for (int y = int(2 * r.mTop); y < int(2 * r.mBottom); ++y)
      for (int x = int(2 * r.mLeft); x < int(2 * r.mRight); ++x)
        marked += image.Pixel(0, x, y) != image.Pixel(0, int(2 * r.mLeft), y);
    EXPECT_EQ(marked, 0) << "every row is one colour";
  }
}

// The overlay covers the strip at (196, 182) with the other scale's labels and blends into the
// background at its edges.
TEST(ArtBackgroundTest, ScaleOverlayMatchesTheBackgroundAtItsEdgesAndRelabelsTheStrip) {
  const ArtImage background("Background.png", 1), overlay("30dBscale.png", 1);
  ASSERT_TRUE(background.Loaded());
  ASSERT_TRUE(overlay.Loaded());
  const int left = 2 * 196, top = 2 * 182;
  int edgeDifferences = 0, innerDifferences = 0;
  for (int y = 0; y < overlay.FrameHeight(); ++y)
    for (int x = 0; x < overlay.Width(); ++x) {
      const bool differs = overlay.Pixel(0, x, y) != background.Pixel(0, left + x, top + y);
      const bool edge = x == 0 || y == 0 || x == overlay.Width() - 1 || y == overlay.FrameHeight() - 1;
      (edge ? edgeDifferences : innerDifferences) += differs;
    }
  EXPECT_EQ(edgeDifferences, 0);
  EXPECT_GT(innerDifferences, 200);
}

} // namespace
