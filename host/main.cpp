// evenlane-host: loads the Evenlane VST3 module and drives it as a DAW would.

#include "Command.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace evenlane::host;

namespace {

void PrintUsage(std::FILE* out) {
  std::fprintf(out, "usage: evenlane-host COMMAND [ARGUMENTS]\n\n");
  for (const Command* command : Commands())
    std::fprintf(out, "  evenlane-host %s %s\n%s\n", command->name, command->synopsis, command->description);
  std::fprintf(out, "Every command takes --module PATH (the module's .so or its .vst3 bundle); by default it\n"
                    "loads Evenlane.vst3 built beside this program. Errors are one line on stderr with a\n"
                    "non-zero exit status (1 for failed work, 2 for a wrong command line).\n");
}

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h" || arg == "help"; }

} // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintUsage(stderr);
    return kExitUsage;
  }
  if (IsHelp(args[0])) {
    PrintUsage(stdout);
    return kExitOk;
  }
  const Command* command = FindCommand(args[0]);
  if (!command)
    return Fail("unknown command '" + args[0] + "' (try evenlane-host --help)", kExitUsage);
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  for (const std::string& arg : rest) {
    if (IsHelp(arg) && arg != "help") {
      std::printf("usage: evenlane-host %s %s\n%s", command->name, command->synopsis, command->description);
      return kExitOk;
    }
  }
  return command->run(rest);
}
