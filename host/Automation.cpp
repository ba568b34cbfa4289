#include "Automation.h"

#include "TextUtil.h"

#include <algorithm>
#include <cmath>

namespace evenlane::host {

namespace {

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = line.find(',', start);
    fields.push_back(Trim(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos)
      return fields;
    start = comma + 1;
  }
}

bool IsHeader(const std::vector<std::string>& fields) {
  return fields.size() == 3 && EqualsIgnoringCase(fields[0], "seconds") &&
         EqualsIgnoringCase(fields[1], "parameter") && EqualsIgnoringCase(fields[2], "value");
}

} // namespace

Status ParseAutomation(std::istream& in, const std::string& fileName, std::vector<AutomationRow>& rows) {
  rows.clear();
  std::string text;
  bool firstRow = true;
  for (int line = 1; std::getline(in, text); ++line) {
    if (!text.empty() && text.back() == '\r')
      text.pop_back();
    const std::string trimmed = Trim(text);
    if (trimmed.empty() || trimmed[0] == '#')
      continue;
    const std::vector<std::string> fields = SplitFields(trimmed);
    const bool header = firstRow && IsHeader(fields);
    firstRow = false;
    if (header)
      continue;
    const std::string where = fileName + ":" + std::to_string(line) + ": ";
    if (fields.size() != 3)
      return Status::Error(where + "expected seconds,parameter,value but found " + std::to_string(fields.size()) +
                           (fields.size() == 1 ? " field" : " fields"));
    AutomationRow row;
    row.line = line;
    if (!ParseNumber(fields[0], row.seconds) || row.seconds < 0.0)
      return Status::Error(where + "time '" + fields[0] + "' is not a number of seconds (0 or more)");
    if (fields[1].empty())
      return Status::Error(where + "the parameter name is missing");
    if (fields[2].empty())
      return Status::Error(where + "the value for '" + fields[1] + "' is missing");
    row.parameter = fields[1];
    row.value = fields[2];
    rows.push_back(std::move(row));
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const AutomationRow& a, const AutomationRow& b) { return a.seconds < b.seconds; });
  return Status::Ok();
}

int64_t SampleAtTime(double seconds, double sampleRate) {
  return static_cast<int64_t>(std::floor(seconds * sampleRate));
}

AutomationCursor::AutomationCursor(std::vector<AutomationPoint> points) : mPoints(std::move(points)) {}

void AutomationCursor::Collect(int64_t blockStart, int32_t numSamples, Steinberg::Vst::IParameterChanges& changes) {
  const int64_t blockEnd = blockStart + numSamples;
  for (; mNext < mPoints.size() && mPoints[mNext].sample < blockEnd; ++mNext) {
    const AutomationPoint& point = mPoints[mNext];
    Steinberg::int32 queueIndex = 0;
    Steinberg::int32 pointIndex = 0;
    if (Steinberg::Vst::IParamValueQueue* queue = changes.addParameterData(point.id, queueIndex))
      queue->addPoint(static_cast<int32_t>(std::max<int64_t>(0, point.sample - blockStart)), point.normalized,
                      pointIndex);
  }
}

} // namespace evenlane::host
