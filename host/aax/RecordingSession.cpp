/*
 * Journals each call before looking up its failure, so calls told to fail still appear in Calls().
 */
#include "RecordingSession.h"

AAX_Result aaxhost::RecordingSession::Enter(const std::string& inCall)
{
  mCalls.push_back(inCall);
  auto failure = mFailures.find(inCall);
  return failure == mFailures.end() ? AAX_SUCCESS : failure->second;
}
