#pragma once
// Constants and small enumerations shared by the framework's classes.

namespace iplug
{

// Audio crosses the framework boundary in double precision.
using sample = double;

// Where a parameter change came from; values as the formats number them.
enum EParamSource
{
  kReset = 0,
  kHost = 1,
  kPresetRecall = 2,
  kUI = 3,
  kDelegate = 4,
  kRecompile = 5,
  kUnknown = 6
};

enum ERoute
{
  kInput = 0,
  kOutput = 1
};

// The rate a processor assumes until the host sets one.
constexpr double DEFAULT_SAMPLE_RATE = 44100.0;

// Marks a preset value that the preset does not name.
constexpr double PARAM_UNINIT = 99.99e-9;

constexpr int MAX_PARAM_NAME_LEN = 32;
constexpr int MAX_PARAM_LABEL_LEN = 32;
constexpr int MAX_PARAM_GROUP_LEN = 32;
constexpr int MAX_PARAM_DISPLAY_LEN = 32;
constexpr int MAX_PARAM_DISPLAY_PRECISION = 6;
constexpr int MAX_PRESET_NAME_LEN = 256;

// The idle timer's period.
constexpr int IDLE_TIMER_RATE_MS = 20;

} // namespace iplug
