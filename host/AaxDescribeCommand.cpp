// evenlane-host aax-describe: present when the AAX description command (AaxDescribe.cpp) is built in.

#ifdef EVENLANE_HOST_AAX_DESCRIBE

#include "AaxDescribe.h"
#include "Command.h"

namespace evenlane::host {

namespace {

// Hands the arguments on main-style: argv[0] is the command's name, then its arguments.
int RunAaxDescribeCommand(const std::vector<std::string>& args) {
  std::vector<std::string> words{"aax-describe"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  return RunAaxDescribe(static_cast<int>(words.size()), argv.data());
}

const bool kRegistered = RegisterCommand(Command{
    "aax-describe", "[--module PATH]",
    "    Registers the AAX module (Evenlane.aaxplugin built beside this program by default) with a\n"
    "    recording host and prints what it described.\n",
    RunAaxDescribeCommand});

} // namespace

} // namespace evenlane::host

#endif
