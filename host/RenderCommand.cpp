// evenlane-host render: audio files through the plug-in.

#include "Command.h"
#include "Render.h"
#include "StandardOutput.h"
#include "TextUtil.h"

#include <cstdio>

namespace evenlane::host {

namespace {

// A parse failure exits with kExitUsage and a hint to the help text, while a render failure exits
// through Fail's default code. The progress stream is stderr, so the bar never mixes with the
// result lines on stdout. Notes print first and the summary last, each line passed through
// EscapeControls.
int RunRender(const std::vector<std::string>& args) {
  RenderOptions options;
  const Status parsed = ParseRenderOptions(args, options);
  if (!parsed.IsOk())
    return Fail(parsed.Message() + " (try evenlane-host render --help)", kExitUsage);
  RenderResult result;
  const Status rendered = Render(options, stderr, result);
  if (!rendered.IsOk())
    return Fail(rendered.Message());
  for (const std::string& note : result.notes)
    Print(stdout, "%s\n", EscapeControls(note).c_str());
  Print(stdout, "%s\n", EscapeControls(FormatSummary(result.summary)).c_str());
  return kExitOk;
}

// A namespace-scope const initializer registers the command during static initialisation, before
// main runs. It passes the name, the usage synopsis, the help text and RunRender as the handler.
const bool kRegistered = RegisterCommand(Command{
    "render",
    "IN OUT [--sidechain SC] [--preset NAME|INDEX] [--set NAME=VALUE]... [--automation FILE.csv]\n"
    "        [--block N] [--state-in F] [--state-out F] [--no-latency-compensation] [--module PATH]",
    "    Processes IN (WAV, AIFF or FLAC; mono or stereo) into OUT, a 32-bit float WAV file at IN's\n"
    "    sample rate. --sidechain feeds a side-chain at that rate: mono with a mono IN, mono or stereo\n"
    "    with a stereo IN; one shorter than IN is padded with silence, a longer one is cut. --preset\n"
    "    recalls a factory preset by name or number. --set gives a parameter a value in its own units\n"
    "    (Thresh1=-20, \"SC HPF=100 Hz\") or by its text (Mode=Mid/Side); it may be repeated.\n"
    "    --automation reads rows 'seconds,parameter,value'; a row acts from the block that holds\n"
    "    sample floor(seconds x rate). --block sets the block size (default 512, at most 8192).\n"
    "    --state-in restores a state saved by --state-out before the preset and settings apply.\n"
    "    The plug-in's latency is compensated (OUT lines up with IN and holds the tail) unless\n"
    "    --no-latency-compensation asks for the raw output, exactly as long as IN. On any error\n"
    "    nothing is written and an existing OUT stays as it was.\n",
    RunRender});

} // namespace

} // namespace evenlane::host
