// Levels, the closing summary and the progress bar.

#include "Report.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace evenlane::host;

TEST(ReportTest, LevelsAreThePeakAndTheRmsOverAllChannels) {
  AudioBuffer audio;
  audio.channels = {{0.5, -0.5, 0.5, -0.5}, {0.0, 0.0, -1.0, 0.0}};
  const Levels levels = MeasureLevels(audio);
  EXPECT_EQ(levels.peak, 1.0);
  EXPECT_DOUBLE_EQ(levels.rms, std::sqrt((4 * 0.25 + 1.0) / 8.0));
  const Levels silent = MeasureLevels(AudioBuffer{});
  EXPECT_EQ(silent.peak, 0.0);
  EXPECT_EQ(silent.rms, 0.0);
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
  EXPECT_EQ(FormatSummary(s), "wrote out.wav: 12.500 s of audio, processed in 0.050 s (250x real time); "
                              "input peak 0.0 dBFS, RMS -20.0 dBFS; output peak -6.0 dBFS, RMS -inf dBFS");
}

TEST(ReportTest, ProgressBarRedrawsOnlyWhenThePercentageChangesAndClearsItsLine) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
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
  ProgressBar off(quiet, false, 200);
  off.Update(100);
  off.Finish();
  EXPECT_EQ(std::ftell(quiet), 0L);
  std::fclose(quiet);
}
