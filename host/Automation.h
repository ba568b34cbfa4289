#pragma once
// Automation files: rows of "seconds,parameter,value", applied at the block that contains
// sample floor(seconds x rate).

#include "Status.h"

#include "public.sdk/source/vst/hosting/parameterchanges.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace evenlane::host {

// One row as it is read.
struct AutomationRow {
  int line = 0; // in the file, from 1
  double seconds = 0.0;
  std::string parameter;
  std::string value;
};

// Hands each row of an automation file's text to visit, in file order. Lines end in LF, CR LF or
// CR. Blank lines and lines starting with '#' are skipped, and so are a byte-order mark and a
// first row "seconds,parameter,value". Fields may be quoted ("Mid/Side", "a ""quoted"" name").
// Stops at the first malformed row, or the first that visit refuses, with "FILE:LINE: " before
// the reason.
Status ReadAutomationRows(const std::string& text, const std::string& fileName,
                          const std::function<Status(const AutomationRow&)>& visit);

// A row resolved against the plug-in: the parameter's ID and its normalised value.
struct AutomationPoint {
  int64_t sample = 0;
  Steinberg::Vst::ParamID id = 0;
  Steinberg::Vst::ParamValue normalized = 0.0;
};

// The first sample a row at this time acts on; the largest int64_t for a time beyond any sample.
int64_t SampleAtTime(double seconds, double sampleRate);

// The parameter's ID and normalised value that a row's texts give.
using ResolveRow = std::function<Status(const std::string& parameter, const std::string& value, AutomationPoint& point)>;

// An automation file, held as its text until the plug-in can resolve its rows, then as nothing
// but their points: a row takes the 24 bytes of its point, whatever its text.
class AutomationFile {
public:
  // Takes the text of the file and checks every row (as ReadAutomationRows reads them).
  Status Read(std::string text, const std::string& fileName);
  // Appends the rows' points in time order (rows at one time keep their file order), and lets the
  // text go.
  Status AppendPoints(double sampleRate, const ResolveRow& resolve, std::vector<AutomationPoint>& points);

private:
  std::string mText;
  std::string mFileName;
  size_t mRows = 0;
  bool mInTimeOrder = true;
};

// Hands the points to the process calls block by block, without allocating.
class AutomationCursor {
public:
  explicit AutomationCursor(std::vector<AutomationPoint> points); // in sample order

  // Adds every point not yet handed over that lies before blockStart + numSamples, at its offset
  // in the block (points due before the block at offset 0). The queues come in the order of their
  // last points, as the rows of one block would act one after the other.
  void Collect(int64_t blockStart, int32_t numSamples, Steinberg::Vst::ParameterChanges& changes);
  // From the first point again, for a play that starts over: the points stay where they are.
  void Rewind() { mNext = 0; }
  bool Done() const { return mNext == mPoints.size(); }
  // The points not yet handed over.
  int Remaining() const { return static_cast<int>(mPoints.size() - mNext); }

private:
  std::vector<AutomationPoint> mPoints;
  size_t mNext = 0;
};

} // namespace evenlane::host
