#pragma once
// What a recording host shares among the objects it hands out: the journal of calls in their
// order, and the calls told to fail (for trying a plug-in's failure paths).
#include <map>
#include <string>
#include <vector>

#include "AAX.h"

namespace aaxhost
{
class RecordingSession
{
public:
  // Makes every later call of that name (e.g. "Effect::AddCategory") fail with the code.
  void FailOn(const std::string& inCall, AAX_Result inResult) { mFailures[inCall] = inResult; }
  // Journals the call and returns what it is to return.
  AAX_Result Enter(const std::string& inCall);
  const std::vector<std::string>& Calls() const { return mCalls; }

private:
  std::vector<std::string> mCalls;
  std::map<std::string, AAX_Result> mFailures;
};
} // namespace aaxhost
