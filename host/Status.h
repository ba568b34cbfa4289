#pragma once
// The outcome of a host step: success, or failure with the one line the user will read.

#include <string>
#include <utility>

namespace evenlane::host {

class Status {
public:
  static Status Ok() { return Status(); }
  static Status Error(std::string message) { return Status(std::move(message)); }

  bool IsOk() const { return mMessage.empty(); }
  const std::string& Message() const { return mMessage; }

private:
  Status() = default;
  explicit Status(std::string message) : mMessage(message.empty() ? "failed" : std::move(message)) {}

  std::string mMessage;
};

// Evaluates a step and returns its failure from the calling function.
#define EVENLANE_RETURN_IF_ERROR(expr)                                                                                 \
  do {                                                                                                                 \
    ::evenlane::host::Status status_ = (expr);                                                                         \
    if (!status_.IsOk())                                                                                               \
      return status_;                                                                                                  \
  } while (false)

} // namespace evenlane::host
