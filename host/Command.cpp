/*
 * Keeps the program's commands in one list. Each command file fills it through RegisterCommand
 * while its file-scope constant initialises. FindCommand and Commands hand out pointers into that
 * list, and Fail reports errors.
 */
#include "Command.h"

#include "TextUtil.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace evenlane::host {

namespace {
std::vector<Command>& Registry() {
  // A function-local static is built on first use, so a registration made during any file's static
  // initialisation finds the list ready, whatever order the files start in.
  static std::vector<Command> commands;
  return commands;
}
} // namespace

bool RegisterCommand(const Command& command) {
  Registry().push_back(command);
  return true;
}

const Command* FindCommand(const std::string& name) {
  for (const Command& command : Registry())
    if (name == command.name)
      return &command;
  return nullptr;
}

std::vector<const Command*> Commands() {
  std::vector<const Command*> list;
  for (const Command& command : Registry())
    list.push_back(&command);
  std::sort(list.begin(), list.end(),
            [](const Command* a, const Command* b) { return std::strcmp(a->name, b->name) < 0; });
  return list;
}

int Fail(const std::string& message, int exitCode) {
  std::fprintf(stderr, "evenlane-host: %s\n", EscapeControls(message).c_str());
  return exitCode;
}

} // namespace evenlane::host
