/*
 * Turns each command's argument list into its options record, stopping with an error Status at the
 * first bad argument. An ArgumentReader walks the list once. Each parser asks it for the next
 * argument and then for that option's value, which comes from after '=' in the same argument or
 * else from the next argument. Checks on single values (block size, NAME=VALUE, scale) live in
 * helpers, and checks on combinations of options run after the whole list has been read.
 */
#include "CommandLine.h"

#include "TextUtil.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace evenlane::host {

namespace {

// Walks the arguments; an option may carry its value after '=' ("--preset=UpComp").
class ArgumentReader {
public:
  explicit ArgumentReader(const std::vector<std::string>& args) : mArgs(args) {}

  bool Done() const { return mPos == mArgs.size(); }

  // The next argument, an option without the value it carries.
  std::string Next() {
    // Only arguments starting with "--" are split, at their first '=': "--set=a=b" gives "--set"
    // carrying "a=b", while "-x=1" or a file named "a=b.wav" come back whole.
    const std::string& arg = mArgs[mPos++];
    const size_t eq = arg.find('=');
    // Cleared for every argument, so a value carried by the previous option is never taken as this
    // one's.
    mCarried.reset();
    if (arg.rfind("--", 0) != 0 || eq == std::string::npos)
      return arg;
    mCarried = arg.substr(eq + 1);
    return arg.substr(0, eq);
  }

  // The option's value: the one it carries, else the next argument.
  Status Value(const std::string& option, std::string& value) {
    // A carried value is used even when it is empty, so "--preset=" fails the empty check below
    // instead of taking the next argument.
    if (mCarried)
      value = *mCarried;
    else if (!Done())
      value = mArgs[mPos++];
    else
      return Status::Error(option + " needs a value");
    mCarried.reset();
    if (value.empty())
      return Status::Error(option + " needs a value, not an empty text");
    return Status::Ok();
  }

  // A value that may follow the option: the one it carries, else the next argument unless that
  // is another option.
  bool OptionalValue(std::string& value) {
    if (mCarried)
      value = *mCarried;
    else if (!Done() && mArgs[mPos].rfind("--", 0) != 0)
      value = mArgs[mPos++];
    else
      return false;
    mCarried.reset();
    return true;
  }

  // For an option that takes no value.
  Status NoValue(const std::string& option) const {
    // mCarried is still set from Next at this point, so "--aax=1" fails instead of its value being
    // dropped.
    return mCarried ? Status::Error(option + " takes no value") : Status::Ok();
  }

private:
  const std::vector<std::string>& mArgs;
  size_t mPos = 0;
  std::optional<std::string> mCarried;
};

Status ParseBlockSize(const std::string& text, int& blockSize) {
  char* end = nullptr;
  // Worked cases: "512" passes. "512k" leaves end on 'k' and fails. "" is caught by the empty
  // test. "0" and "8193" fail the range. A number too large for long saturates and fails the range
  // too.
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 1 || value > kMaxBlockSize)
    return Status::Error("--block takes a whole number of samples from 1 to " + std::to_string(kMaxBlockSize) +
                         ", not '" + text + "'");
  blockSize = static_cast<int>(value);
  return Status::Ok();
}

Status ParseSetting(const std::string& text, std::vector<ParameterSetting>& settings) {
  const size_t eq = text.find('=');
  // The name ends at the first '=', so the value may itself hold '=': "gain=a=b" sets gain to
  // "a=b". "=1", "gain=" and "gain" fail.
  if (eq == std::string::npos || eq == 0 || eq + 1 == text.size())
    return Status::Error("--set takes NAME=VALUE, not '" + text + "'");
  settings.push_back(ParameterSetting{text.substr(0, eq), text.substr(eq + 1)});
  return Status::Ok();
}

// The screen's pixels per point. The editor is drawn at that times its own scale, which its corner
// takes down to 0.67, and the graphics context draws at 0.1 pixel per point at the least (its
// smallest draw scale): 0.15 x 0.67 is still that.
Status ParseScale(const std::string& text, float& scale) {
  double value = 0.0;
  // The range is checked on the double, before it is narrowed to float.
  if (!ParseNumber(text, value) || value < kMinScale || value > kMaxScale)
    return Status::Error("--scale takes pixels per point from " + FormatNumber(kMinScale) + " to " +
                         FormatNumber(kMaxScale) + ", not '" + text + "'");
  scale = static_cast<float>(value);
  return Status::Ok();
}

} // namespace

// Options may come before, between or after the two file names. A lone "-" is not treated as an
// option, so it counts as a file name.
Status ParseRenderOptions(const std::vector<std::string>& args, RenderOptions& options) {
  ArgumentReader reader(args);
  std::vector<std::string> files;
  while (!reader.Done()) {
    const std::string arg = reader.Next();
    std::string value;
    // A repeated option keeps its last value, except --set, which appends one setting each time.
    if (arg == "--sidechain")
      EVENLANE_RETURN_IF_ERROR(reader.Value(arg, options.sidechain));
    else if (arg == "--preset")
      EVENLANE_RETURN_IF_ERROR(reader.Value(arg, options.preset));
    else if (arg == "--automation")
      EVENLANE_RETURN_IF_ERROR(reader.Value(arg, options.automation));
    else if (arg == "--state-in")
      EVENLANE_RETURN_IF_ERROR(reader.Value(arg, options.stateIn));
    else if (arg == "--state-out")
      EVENLANE_RETURN_IF_ERROR(reader.Value(arg, options.stateOut));
    else if (arg == "--module")
      EVENLANE_RETURN_IF_ERROR(reader.Value(arg, options.module));
    else if (arg == "--no-latency-compensation") {
      EVENLANE_RETURN_IF_ERROR(reader.NoValue(arg));
      options.latencyCompensation = false;
    } else if (arg == "--block") {
      EVENLANE_RETURN_IF_ERROR(reader.Value(arg, value));
      EVENLANE_RETURN_IF_ERROR(ParseBlockSize(value, options.blockSize));
    } else if (arg == "--set") {
      EVENLANE_RETURN_IF_ERROR(reader.Value(arg, value));
      EVENLANE_RETURN_IF_ERROR(ParseSetting(value, options.settings));
    } else if (arg.size() > 1 && arg[0] == '-')
      return Status::Error("unknown option '" + arg + "' for render");
    else if (arg.empty())
      return Status::Error("render needs file names, not an empty text");
    else
      files.push_back(arg);
  }
  // Checked only after every option has been read, so "render a.wav" reports "(got 1)" and "render
  // a b c" reports "(got 3)".
  if (files.size() != 2)
    return Status::Error("render needs an input and an output file (got " + std::to_string(files.size()) + ")");
  options.input = files[0];
  options.output = files[1];
  return Status::Ok();
}

Status ParseEditorOptions(const std::vector<std::string>& args, EditorOptions& options) {
  ArgumentReader reader(args);
  // blockSize has a default of 512, so whether --block appeared has to be tracked separately for
  // the --play check below.
  bool blockGiven = false;
  while (!reader.Done()) {
    const std::string arg = reader.Next();
    std::string value;
    if (arg == "--aax") {
      EVENLANE_RETURN_IF_ERROR(reader.NoValue(arg));
      options.aax = true;
    } else if (arg == "--module")
      EVENLANE_RETURN_IF_ERROR(reader.Value(arg, options.module));
    else if (arg == "--preset")
      EVENLANE_RETURN_IF_ERROR(reader.Value(arg, options.preset));
    else if (arg == "--set") {
      EVENLANE_RETURN_IF_ERROR(reader.Value(arg, value));
      EVENLANE_RETURN_IF_ERROR(ParseSetting(value, options.settings));
    } else if (arg == "--state-in")
      EVENLANE_RETURN_IF_ERROR(reader.Value(arg, options.stateIn));
    else if (arg == "--scale") {
      EVENLANE_RETURN_IF_ERROR(reader.Value(arg, value));
      EVENLANE_RETURN_IF_ERROR(ParseScale(value, options.scale));
    } else if (arg == "--play")
      EVENLANE_RETURN_IF_ERROR(reader.Value(arg, options.play));
    else if (arg == "--sidechain")
      EVENLANE_RETURN_IF_ERROR(reader.Value(arg, options.sidechain));
    else if (arg == "--automation")
      EVENLANE_RETURN_IF_ERROR(reader.Value(arg, options.automation));
    else if (arg == "--block") {
      EVENLANE_RETURN_IF_ERROR(reader.Value(arg, value));
      EVENLANE_RETURN_IF_ERROR(ParseBlockSize(value, options.blockSize));
      blockGiven = true;
    } else if (arg == "--at") {
      EVENLANE_RETURN_IF_ERROR(reader.Value(arg, value));
      char* end = nullptr;
      options.at = std::strtod(value.c_str(), &end);
      // "1.5" passes; "1.5s" leaves end on 's'; "-1" and "nan" fail the !(at >= 0.0) test, since
      // NaN compares false; "inf" fails isfinite. An empty value never gets here, because Value
      // refuses it.
      if (*end != '\0' || !(options.at >= 0.0) || !std::isfinite(options.at))
        return Status::Error("--at takes a time in seconds from 0, not '" + value + "'");
    } else if (arg == "--snapshot")
      EVENLANE_RETURN_IF_ERROR(reader.Value(arg, options.snapshot));
    else if (arg == "--dump-controls") {
      options.dumpControls = true;
      // Without a following file name dumpPath stays empty, meaning standard output.
      // "--dump-controls=" carries an empty name and is refused.
      if (reader.OptionalValue(options.dumpPath) && options.dumpPath.empty())
        return Status::Error("--dump-controls needs a file name, not an empty text");
    } else
      return Status::Error("unexpected argument '" + arg + "' for editor");
  }
  // at stays at its default of -1 unless --at was given, because --at refuses negatives, so at >=
  // 0 tells whether it appeared.
  const bool playOnly = !options.sidechain.empty() || !options.automation.empty() || blockGiven || options.at >= 0.0;
  if (options.play.empty() && playOnly)
    return Status::Error("--sidechain, --automation, --block and --at go with --play IN");
  const bool setsParameters =
      !options.preset.empty() || !options.settings.empty() || !options.stateIn.empty() || !options.automation.empty();
  if (options.aax && setsParameters)
    return Status::Error("with --aax the host sets no parameters: --preset, --set, --state-in and --automation "
                         "go with the VST3 module");
  return Status::Ok();
}

// Any argument other than --module and its value is refused, including file names.
Status ParseModuleOptions(const std::vector<std::string>& args, ModuleOptions& options) {
  ArgumentReader reader(args);
  while (!reader.Done()) {
    const std::string arg = reader.Next();
    if (arg == "--module")
      EVENLANE_RETURN_IF_ERROR(reader.Value(arg, options.module));
    else
      return Status::Error("unexpected argument '" + arg + "'");
  }
  return Status::Ok();
}

} // namespace evenlane::host
