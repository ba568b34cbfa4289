#pragma once
// Waiting in a test for what another thread or process brings about: the deadline is generous, so
// that a loaded machine does not fail the test, and the wait ends as soon as the condition holds,
// so that an idle machine does not wait for it.

#include <chrono>

namespace waittest
{
constexpr std::chrono::seconds kGenerousDeadline{30};

// Runs step() until done() holds or the deadline has passed; true when done() holds.
template <typename Done, typename Step>
bool RepeatUntil(Done done, Step step, std::chrono::steady_clock::duration deadline = kGenerousDeadline)
{
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!done())
  {
    if (std::chrono::steady_clock::now() >= end)
      return false;
    step();
  }
  return true;
}
} // namespace waittest
