#include "Report.h"

#include <algorithm>
#include <cmath>

namespace evenlane::host {

Levels MeasureLevels(const AudioBuffer& audio) {
  Levels levels;
  double sumSquares = 0.0;
  int64_t count = 0;
  for (const std::vector<double>& channel : audio.channels) {
    for (double sample : channel) {
      levels.peak = std::max(levels.peak, std::fabs(sample));
      sumSquares += sample * sample;
    }
    count += static_cast<int64_t>(channel.size());
  }
  levels.rms = count > 0 ? std::sqrt(sumSquares / static_cast<double>(count)) : 0.0;
  return levels;
}

std::string FormatDbfs(double level) {
  if (!(level > 0.0))
    return "-inf dBFS";
  char text[32];
  std::snprintf(text, sizeof(text), "%.1f dBFS", 20.0 * std::log10(level));
  return text;
}

std::string FormatSummary(const RenderSummary& summary) {
  char speed[48];
  if (summary.processingSeconds > 0.0)
    std::snprintf(speed, sizeof(speed), "%.0fx real time", summary.seconds / summary.processingSeconds);
  else
    std::snprintf(speed, sizeof(speed), "no measurable processing time");
  char text[512];
  std::snprintf(text, sizeof(text),
                "wrote %s: %.3f s of audio, processed in %.3f s (%s); input peak %s, RMS %s; output peak %s, RMS %s",
                summary.output.c_str(), summary.seconds, summary.processingSeconds, speed,
                FormatDbfs(summary.inputLevels.peak).c_str(), FormatDbfs(summary.inputLevels.rms).c_str(),
                FormatDbfs(summary.outputLevels.peak).c_str(), FormatDbfs(summary.outputLevels.rms).c_str());
  return text;
}

ProgressBar::ProgressBar(std::FILE* out, bool enabled, int64_t total)
    : mOut(out), mEnabled(enabled && total > 0), mTotal(total) {}

void ProgressBar::Update(int64_t done) {
  if (!mEnabled)
    return;
  const int percent = static_cast<int>(std::clamp<int64_t>(done * 100 / mTotal, 0, 100));
  if (percent == mShownPercent)
    return;
  mShownPercent = percent;
  constexpr int kWidth = 40;
  const int filled = percent * kWidth / 100;
  std::fprintf(mOut, "\rrendering [%s%s] %3d%%", std::string(static_cast<size_t>(filled), '#').c_str(),
               std::string(static_cast<size_t>(kWidth - filled), '.').c_str(), percent);
  std::fflush(mOut);
}

void ProgressBar::Finish() {
  if (!mEnabled || mShownPercent < 0)
    return;
  std::fprintf(mOut, "\r%*s\r", 60, "");
  std::fflush(mOut);
  mShownPercent = -1;
}

} // namespace evenlane::host
