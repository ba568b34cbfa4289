// Levels, the closing summary and the progress bar.

#include "Report.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

using namespace evenlane::host;

TEST(ReportTest, LevelsAreThePeakAndTheRmsOverAllChannelsAndBlocks) {
  std::vector<double> left = {0.5, -0.5, 0.5, -0.5, 9.0};
  std::vector<double> right = {0.0, 0.0, -1.0, 0.0, 9.0};
  const double* channels[] = {left.data(), right.data()};
  LevelMeter meter;
  // These calls measure frames 0 to 2 and then frame 3, leaving out the 9.0 values of frame 4.
  meter.Add(channels, 2, 0, 3);
  meter.Add(channels, 2, 3, 1); // frame 4 is not added
  const Levels levels = meter.Result();
  EXPECT_EQ(levels.peak, 1.0);
  // RMS is taken over all eight samples of both channels together: the left channel gives four
  // squares of 0.25 and the right one square of 1.0, so sqrt(2 / 8) = 0.5.
  EXPECT_DOUBLE_EQ(levels.rms, std::sqrt((4 * 0.25 + 1.0) / 8.0));
  EXPECT_EQ(levels.nonFinite, 0);
  // A meter given no samples must still report 0 for both levels.
  const Levels silent = LevelMeter().Result();
  EXPECT_EQ(silent.peak, 0.0);
  EXPECT_EQ(silent.rms, 0.0);
}

// Each sample is judged as it would be once narrowed to a 32-bit float, so a finite double past
// the float range counts as non-finite.
TEST(ReportTest, CountsSamplesThatAreNotFiniteAs32BitFloats) {
  const struct {
    double sample;
    bool finite;
  } cases[] = {
      {std::nan(""), false},
      {INFINITY, false},
      {-INFINITY, false},
      {1e39, false},                  // a 64-bit value beyond the float range
      {-0x1.ffffffp+127, false},      // halfway to 2^128 rounds to infinity
      {0x1.fffffefffffffp+127, true}, // just below it rounds to the largest float
      {FLT_MAX, true},
      {-1.0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sample);
    std::vector<double> block = {0.25, c.sample};
    const double* channels[] = {block.data()};
    LevelMeter meter;
    meter.Add(channels, 1, 0, 2);
    const Levels levels = meter.Result();
    EXPECT_EQ(levels.nonFinite, c.finite ? 0 : 1);
    // A non-finite sample is left out of the peak, which then stays at 0.25, while a finite one
    // such as -1.0 gives max(0.25, 1.0) = 1.0.
    EXPECT_EQ(levels.peak, c.finite ? std::max(0.25, std::fabs(c.sample)) : 0.25) << "the others are measured";
  }
}

TEST(ReportTest, DecibelsRelativeToFullScale) {
  EXPECT_EQ(FormatDbfs(1.0), "0.0 dBFS");
  EXPECT_EQ(FormatDbfs(0.5), "-6.0 dBFS");
  EXPECT_EQ(FormatDbfs(2.0), "6.0 dBFS");
  EXPECT_EQ(FormatDbfs(0.0), "-inf dBFS");
}

TEST(ReportTest, SummaryNamesDurationSpeedAndLevels) {
  RenderSummary s;
  s.output = "out.wav";
  s.seconds = 12.5;
  s.processingSeconds = 0.05;
  s.inputLevels = {1.0, 0.1};
  s.outputLevels = {0.5, 0.0};
  // The speed is seconds of audio over seconds of processing, 12.5 / 0.05 = 250, and an RMS of 0.1
  // is -20.0 dBFS.
  EXPECT_EQ(FormatSummary(s), "wrote out.wav: 12.500 s of audio, processed in 0.050 s (250x real time); "
                              "input peak 0.0 dBFS, RMS -20.0 dBFS; output peak -6.0 dBFS, RMS -inf dBFS");
}

// Ratios of 1 and above print whole, so 1.25 shows as 1x, while smaller ones keep digits:
// (1/48000) / 0.0012 = 0.0174 shows as 0.017. A zero processing time gets words instead of a
// ratio.
TEST(ReportTest, TheSpeedIsNeverRoundedToNothing) {
  const struct {
    double seconds;
    double processingSeconds;
    const char* speed;
  } cases[] = {
      {12.5, 0.05, "(250x real time)"},
      {1.0, 0.8, "(1x real time)"},
      {1.0, 2.0, "(0.5x real time)"},
      {1.0 / 48000, 0.0012, "(0.017x real time)"}, // one frame at 48 kHz in blocks of one, through the latency
      {1.0, 0.0, "(no measurable processing time)"},
  };
  for (const auto& c : cases) {
    RenderSummary s;
    s.output = "out.wav";
    s.seconds = c.seconds;
    s.processingSeconds = c.processingSeconds;
    const std::string summary = FormatSummary(s);
    EXPECT_NE(summary.find(c.speed), std::string::npos) << summary;
  }
}

TEST(ReportTest, SummarySaysNonFiniteInsteadOfALevelThatLooksLikeSilence) {
  RenderSummary s;
  s.output = std::string(400, 'o') + ".wav"; // a long name is not cut
  s.seconds = 1.0;
  s.processingSeconds = 0.01;
  // The third field is the non-finite count. Any count above zero replaces both levels, even a
  // finite peak of 0.5, and the noun follows the count: 1 sample, 96000 samples.
  s.inputLevels = {0.5, 0.1, 1};
  s.outputLevels = {0.0, 0.0, 96000};
  EXPECT_EQ(FormatSummary(s), "wrote " + s.output + ": 1.000 s of audio, processed in 0.010 s (100x real time); "
                              "input peak non-finite, RMS non-finite (1 non-finite sample); "
                              "output peak non-finite, RMS non-finite (96000 non-finite samples)");
}

TEST(ReportTest, ProgressBarRedrawsOnlyWhenThePercentageChangesAndClearsItsLine) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  // A bar enabled over 200 units draws 40 cells. Update(1) is 0%, and repeating it draws nothing
  // because the percentage is unchanged; 100 fills 20 cells at 50%; Finish blanks the line with 60
  // spaces between carriage returns.
  ProgressBar bar(out, true, 200);
  bar.Update(1);
  bar.Update(1);
  bar.Update(100);
  bar.Update(200);
  bar.Finish();
  std::rewind(out);
  std::string text;
  for (int c; (c = std::fgetc(out)) != EOF;)
    text += static_cast<char>(c);
  std::fclose(out);
  const std::string hashes(20, '#');
  const std::string dots(20, '.');
  EXPECT_EQ(text, "\rrendering [" + std::string(40, '.') + "]   0%" + "\rrendering [" + hashes + dots + "]  50%" +
                      "\rrendering [" + std::string(40, '#') + "] 100%" + "\r" + std::string(60, ' ') + "\r");

  std::FILE* quiet = std::tmpfile();
  // With the second argument false, neither Update nor Finish writes anything, so the file
  // position stays at 0.
  ProgressBar off(quiet, false, 200);
  off.Update(100);
  off.Finish();
  EXPECT_EQ(std::ftell(quiet), 0L);
  std::fclose(quiet);
}

TEST(ReportTest, ABarLeftUnfinishedByAFailureEndsItsLineForTheErrorAfterIt) {
  std::FILE* terminal = std::tmpfile();
  ASSERT_NE(terminal, nullptr);
  {
    ProgressBar bar(terminal, true, 200);
    // Leaving the scope destroys the bar without Finish. The bar then ends its drawn line with a
    // newline instead of clearing it, so the error starts on its own line.
    bar.Update(100);
  } // the render failed: no Finish
  std::fputs("evenlane-host: cannot write 'out.wav'\n", terminal);
  std::rewind(terminal);
  std::string text;
  for (int c; (c = std::fgetc(terminal)) != EOF;)
    text += static_cast<char>(c);
  std::fclose(terminal);
  EXPECT_EQ(text, "\rrendering [" + std::string(20, '#') + std::string(20, '.') + "]  50%\n" +
                      "evenlane-host: cannot write 'out.wav'\n");
}
