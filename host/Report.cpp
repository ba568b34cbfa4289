/*
 * LevelMeter keeps the peak, the sum of squares and the count of finite samples, and counts the
 * others apart. Result turns these into Levels. FormatSummary builds the closing line from the
 * timings and from both Levels through FormatLevels and FormatDbfs. ProgressBar redraws one line
 * with a carriage return, and mShownPercent of -1 means nothing is on screen.
 */
#include "Report.h"

#include <algorithm>
#include <cmath>

namespace evenlane::host {

namespace {

// The smallest magnitude that rounds to infinity as a 32-bit float: halfway between the largest
// float and 2^128.
constexpr double kFloatOverflow = 0x1.ffffffp+127;

// Any non-finite sample replaces both readings, even though the finite ones were measured.
std::string FormatLevels(const Levels& levels) {
  if (levels.nonFinite == 0)
    return "peak " + FormatDbfs(levels.peak) + ", RMS " + FormatDbfs(levels.rms);
  return "peak non-finite, RMS non-finite (" + std::to_string(levels.nonFinite) +
         (levels.nonFinite == 1 ? " non-finite sample)" : " non-finite samples)");
}

} // namespace

void LevelMeter::Add(const double* const* channels, int numChannels, int first, int frames) {
  for (int c = 0; c < numChannels; ++c) {
    for (int f = first; f < first + frames; ++f) {
      const double sample = channels[c][f];
      // The negated test also catches NaN, which fails every comparison, along with magnitudes
      // that would become infinite as floats.
      if (!(std::fabs(sample) < kFloatOverflow)) {
        ++mNonFinite;
        continue;
      }
      mPeak = std::max(mPeak, std::fabs(sample));
      mSumSquares += sample * sample;
      ++mCount;
    }
  }
}

Levels LevelMeter::Result() const {
  // With no finite samples, the RMS is 0.0. Samples 0.5 and -0.5 give sqrt(0.5 / 2) = 0.5.
  return Levels{mPeak, mCount > 0 ? std::sqrt(mSumSquares / static_cast<double>(mCount)) : 0.0, mNonFinite};
}

std::string FormatDbfs(double level) {
  // Catches zero and NaN. A level of 0.5 prints as "-6.0 dBFS".
  if (!(level > 0.0))
    return "-inf dBFS";
  char text[32];
  std::snprintf(text, sizeof(text), "%.1f dBFS", 20.0 * std::log10(level));
  return text;
}

std::string FormatSummary(const RenderSummary& summary) {
  char speed[48];
  if (summary.processingSeconds > 0.0) {
    // In whole numbers, save below 1, where rounding would call a render slower than real time
    // (a few frames through the whole latency, say) 0x: two significant figures there.
    const double factor = summary.seconds / summary.processingSeconds;
    // Ten seconds processed in 0.5 s prints "20x real time". Ten seconds taking 40 s gives 0.25,
    // which prints "0.25x real time".
    std::snprintf(speed, sizeof(speed), factor < 1.0 ? "%.2gx real time" : "%.0fx real time", factor);
  } else
    std::snprintf(speed, sizeof(speed), "no measurable processing time");
  char timing[160];
  std::snprintf(timing, sizeof(timing), "%.3f s of audio, processed in %.3f s (%s)", summary.seconds,
                summary.processingSeconds, speed);
  return "wrote " + summary.output + ": " + timing + "; input " + FormatLevels(summary.inputLevels) + "; output " +
         FormatLevels(summary.outputLevels);
}

// A total of zero or less disables the bar, which also keeps Update from dividing by zero.
ProgressBar::ProgressBar(std::FILE* out, bool enabled, int64_t total)
    : mOut(out), mEnabled(enabled && total > 0), mTotal(total) {}

ProgressBar::~ProgressBar() {
  // A newline is written only while a bar is still showing.
  if (mEnabled && mShownPercent >= 0)
    std::fputc('\n', mOut);
}

void ProgressBar::Update(int64_t done) {
  if (!mEnabled)
    return;
  // With 512 of 1100 frames done, 51200 / 1100 is 46%.
  const int percent = static_cast<int>(std::clamp<int64_t>(done * 100 / mTotal, 0, 100));
  if (percent == mShownPercent)
    return;
  mShownPercent = percent;
  constexpr int kWidth = 40;
  // At 46%, 18 of the 40 cells are filled.
  const int filled = percent * kWidth / 100;
  std::fprintf(mOut, "\rrendering [%s%s] %3d%%", std::string(static_cast<size_t>(filled), '#').c_str(),
               std::string(static_cast<size_t>(kWidth - filled), '.').c_str(), percent);
  std::fflush(mOut);
}

void ProgressBar::Finish() {
  if (!mEnabled || mShownPercent < 0)
    return;
  // The widest bar is 57 characters ("rendering [", 40 cells, "] " and "100%"), so 60 spaces cover
  // it.
  std::fprintf(mOut, "\r%*s\r", 60, "");
  std::fflush(mOut);
  // Marks the bar as gone, so the destructor adds no newline.
  mShownPercent = -1;
}

} // namespace evenlane::host
