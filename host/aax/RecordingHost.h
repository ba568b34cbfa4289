#pragma once
// A recording AAX host: the unknown it hands a module offers its collection, its services
// (which keep every assertion report and trace message) and the definition the registration fills.
#include <string>
#include <vector>

#include "AAX_IHostServices.h"
#include "ACFBase.h"
#include "RecordingDescriptors.h"
#include "RecordingSession.h"

namespace aaxhost
{
class RecordingHostServices : public AAX_IHostServices
{
public:
  struct AssertReport
  {
    std::string mFile;
    int32_t mLine;
    std::string mNote;
    int32_t mFlags;
  };
  struct TraceMessage
  {
    int32_t mPriority;
    std::string mMessage;
  };

  AAX_Result HandleAssertFailure(const char* inFile, int32_t inLine, const char* inNote, int32_t inFlags) override;
  AAX_Result Trace(int32_t inPriority, const char* inMessage) override;

  const std::vector<AssertReport>& AssertReports() const { return mAssertReports; }
  const std::vector<TraceMessage>& TraceMessages() const { return mTraceMessages; }

private:
  std::vector<AssertReport> mAssertReports;
  std::vector<TraceMessage> mTraceMessages;
};

class RecordingHost : public IACFPluginDefinition
{
public:
  // A host without services answers no query for them, so that reports are dropped.
  explicit RecordingHost(bool inOffersServices = true) : mOffersServices(inOffersServices) {}
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;
  ~RecordingHost() = default;

  ACFRESULT QueryInterface(acfIID inIID, void** outInterface) override;
  // The host lives as long as the session: nothing it hands out is deleted by a count.
  acfUInt32 AddRef() override { return 1; }
  acfUInt32 Release() override { return 1; }

  RecordingSession& Session() { return mSession; }
  const RecordingSession& Session() const { return mSession; }
  RecordingCollection& Collection() { return mCollection; }
  const RecordingCollection& Collection() const { return mCollection; }
  const RecordingHostServices& Services() const { return mServices; }

private:
  bool mOffersServices;
  RecordingSession mSession;
  RecordingCollection mCollection{mSession};
  RecordingHostServices mServices;
};
} // namespace aaxhost
