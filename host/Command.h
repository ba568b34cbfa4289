#pragma once
// The host's commands. Each command's source file registers itself, so that a new command is
// one more file in host/ (named *Command.cpp) and nothing else changes.

#include <string>
#include <vector>

namespace evenlane::host {

// Exit codes of the program.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1; // the work failed: bad file, refused value, module trouble
constexpr int kExitUsage = 2;   // the command line was wrong

struct Command {
  const char* name;
  const char* synopsis;    // the arguments, for the usage text
  const char* description; // what it does, a few lines
  int (*run)(const std::vector<std::string>& args);
};

// Adds a command; returns true so that it can initialise a file-scope constant.
bool RegisterCommand(const Command& command);
const Command* FindCommand(const std::string& name);
// The commands in name order.
std::vector<const Command*> Commands();

// Prints "evenlane-host: message" on stderr, its control characters escaped, and returns the exit code.
int Fail(const std::string& message, int exitCode = kExitFailure);

} // namespace evenlane::host
