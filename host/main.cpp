// evenlane-host: loads the Evenlane VST3 module and drives it as a DAW would.

#include "Command.h"
#include "StandardOutput.h"
#include "StopCleanup.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace evenlane::host;

namespace {

void PrintUsage(std::FILE* out) {
  Print(out, "usage: evenlane-host COMMAND [ARGUMENTS]\n\n");
  for (const Command* command : Commands())
    Print(out, "  evenlane-host %s %s\n%s\n", command->name, command->synopsis, command->description);
  Print(out, "Every command takes --module PATH (the module's .so or its .vst3 bundle); by default it\n"
                    "loads Evenlane.vst3 built beside this program. Errors are one line on stderr with a\n"
                    "non-zero exit status (1 for failed work, 2 for a wrong command line).\n");
}

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h" || arg == "help"; }

int Run(const std::vector<std::string>& args) {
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
      Print(stdout, "usage: evenlane-host %s %s\n%s", command->name, command->synopsis, command->description);
      return kExitOk;
    }
  }
  return command->run(rest);
}

// What a command prints is its result: output that never reached its destination (a full disk, a
// closed descriptor) fails the command, which would otherwise seem to have succeeded.
int FinishOutput(int exitCode) {
  const std::string failure = FlushStandardOutput();
  if (failure.empty() || exitCode != kExitOk) // a failed command has told its failure
    return exitCode;
  return Fail("cannot write to standard output: " + failure);
}

} // namespace

int main(int argc, char** argv) {
  // First, before anything is opened: a standard descriptor the program was started without (as
  // `2>&-` starts it) would go to the first file or connection opened, and what is meant for it
  // into that (a notice into the X connection, a summary into a destination's folder).
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    if (fcntl(fd, F_GETFD) < 0 && open("/dev/null", O_RDWR) != fd)
      return Fail(std::string("cannot open /dev/null for a closed standard descriptor: ") + std::strerror(errno));
  // A write past the file-size limit (ulimit -f) fails as on a full disk, with its error and no
  // temporary file left, rather than killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
  TakeStopSignals();
  return FinishOutput(Run(std::vector<std::string>(argv + 1, argv + argc)));
}
