// evenlane-host editor: the plug-in's editor, in a window or as a picture and a description.

#include "Command.h"
#include "Editor.h"
#include "StandardOutput.h"
#include "TextUtil.h"

#include <cstdio>

namespace evenlane::host {

namespace {

// Arguments are parsed before anything is opened. A parse error exits with the usage code and
// points to --help, and a failure while running exits with the failure code.
int RunEditorCommand(const std::vector<std::string>& args) {
  EditorOptions options;
  const Status parsed = ParseEditorOptions(args, options);
  if (!parsed.IsOk())
    return Fail(parsed.Message() + " (try evenlane-host editor --help)", kExitUsage);
  EditorResult result;
  const Status done = RunEditor(options, result);
  if (!done.IsOk())
    return Fail(done.Message());
  // A dump on standard output is read as JSON: the lines saying what was written go aside then.
  std::FILE* report = options.dumpControls && options.dumpPath.empty() ? stderr : stdout;
  // Each line is escaped, so control characters in file names cannot reach the terminal as they
  // are.
  for (const std::string& line : result.lines)
    Print(report, "%s\n", EscapeControls(line).c_str());
  return kExitOk;
}

// Registration happens while this file's statics initialise. The constant exists only so that the
// call is made, and the synopsis and description strings are stored with the command for its usage
// text.
const bool kRegistered = RegisterCommand(Command{
    "editor",
    "[--aax] [--module PATH] [--preset NAME|INDEX] [--set NAME=VALUE]... [--state-in F] [--scale S]\n"
    "        [--play IN [--sidechain SC] [--automation F.csv] [--block N] [--at SECONDS]]\n"
    "        [--snapshot OUT.png] [--dump-controls [OUT.json]]",
    "    Opens the plug-in's editor as a host does: the VST3 view, or with --aax the AAX module's GUI\n"
    "    object. Without --snapshot or --dump-controls it shows the editor in a window on the X\n"
    "    display until the window is closed; with --play the input (WAV, AIFF or FLAC) is processed\n"
    "    meanwhile on an audio thread in real time, over and over (there is no sound device here),\n"
    "    so that the meters move. --snapshot writes a PNG of the editor and --dump-controls its\n"
    "    controls as JSON (alone on standard output without a file name); both need no display. With\n"
    "    --play they first process the input from its start through the block that holds second\n"
    "    --at (default: the end), in blocks of --block frames (default 512) with the automation as\n"
    "    render applies it, then run one tick of the idle timer. --scale gives the screen's pixels\n"
    "    per point, from 0.15 to 4 (2 for a high-density screen). --preset, --set, --state-in and\n"
    "    --automation work as for render (VST3 only).\n",
    RunEditorCommand});

} // namespace

} // namespace evenlane::host
