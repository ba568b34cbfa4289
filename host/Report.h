#pragma once
// What the host tells the user about a render: levels, the closing summary and a progress bar.

#include <cstdint>
#include <cstdio>
#include <string>

namespace evenlane::host {

struct Levels {
  double peak = 0.0;     // largest magnitude over all channels
  double rms = 0.0;      // over every sample of every channel
  int64_t nonFinite = 0; // samples that are NaN or infinite as 32-bit floats; peak and RMS leave them out
};

// Levels measured block by block.
class LevelMeter {
public:
  // Frames first to first + frames of each channel.
  void Add(const double* const* channels, int numChannels, int first, int frames);
  Levels Result() const;

private:
  double mPeak = 0.0;
  double mSumSquares = 0.0;
  int64_t mCount = 0;
  int64_t mNonFinite = 0;
};

// A linear level in decibels relative to full scale, one decimal; "-inf dBFS" for silence.
std::string FormatDbfs(double level);

struct RenderSummary {
  std::string output;
  double seconds = 0.0;           // duration of the rendered audio
  double processingSeconds = 0.0; // wall time spent in the process calls
  Levels inputLevels;
  Levels outputLevels;
};

// One line: what was written, how long it is, how fast it was processed and the levels. Levels
// with non-finite samples read "non-finite" and give their count.
std::string FormatSummary(const RenderSummary& summary);

// A bar on one terminal line, redrawn only when its percentage changes.
class ProgressBar {
public:
  // Draws nothing unless enabled (the host enables it for long renders on a terminal).
  ProgressBar(std::FILE* out, bool enabled, int64_t total);
  // A bar left shown (its render failed) keeps its line, so that the error starts on the next.
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Update(int64_t done);
  // Clears the bar's line.
  void Finish();

private:
  std::FILE* mOut;
  bool mEnabled;
  int64_t mTotal;
  int mShownPercent = -1;
};

} // namespace evenlane::host
