// evenlane-host aax-describe: the AAX module registered and run as an AAX host would.

#include "AaxDescribe.h"
#include "Command.h"
#include "CommandLine.h"

namespace evenlane::host {

namespace {

int RunAaxDescribeCommand(const std::vector<std::string>& args) {
  ModuleOptions options;
  const Status parsed = ParseModuleOptions(args, options);
  if (!parsed.IsOk())
    return Fail(parsed.Message() + " (try evenlane-host aax-describe --help)", kExitUsage);
  return RunAaxDescribe(options.module);
}

const bool kRegistered = RegisterCommand(Command{
    "aax-describe", "[--module PATH]",
    "    Registers the AAX module (Evenlane.aaxplugin built beside this program by default) with a\n"
    "    recording host and prints what it described.\n",
    RunAaxDescribeCommand});

} // namespace

} // namespace evenlane::host

