#include "Automation.h"

#include "TextUtil.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace evenlane::host {

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

size_t SkipBlanks(const std::string& line, size_t pos) {
  while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos])))
    ++pos;
  return pos;
}

// The fields of a row between its commas, trimmed. A field in double quotes may hold commas and
// blanks of its own, and "" in it stands for one quote.
Status SplitFields(const std::string& line, std::vector<std::string>& fields) {
  fields.clear();
  for (size_t pos = 0;; ++pos) { // past the comma
    pos = SkipBlanks(line, pos);
    std::string field;
    if (pos < line.size() && line[pos] == '"') {
      for (++pos;;) {
        if (pos == line.size())
          return Status::Error("a quoted field has no closing quote");
        if (line[pos] == '"' && line.compare(pos, 2, "\"\"") != 0)
          break;
        field += line[pos];
        pos += line[pos] == '"' ? 2 : 1;
      }
      pos = SkipBlanks(line, pos + 1);
      if (pos < line.size() && line[pos] != ',')
        return Status::Error("a quoted field is followed by more than a comma");
    } else {
      const size_t comma = std::min(line.find(',', pos), line.size());
      field = Trim(line.substr(pos, comma - pos));
      pos = comma;
    }
    fields.push_back(std::move(field));
    if (pos == line.size())
      return Status::Ok();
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
  std::vector<std::string> fields;
  for (int line = 1; std::getline(in, text); ++line) {
    if (line == 1 && text.rfind(kByteOrderMark, 0) == 0)
      text.erase(0, sizeof(kByteOrderMark) - 1);
    if (!text.empty() && text.back() == '\r')
      text.pop_back();
    const std::string trimmed = Trim(text);
    if (trimmed.empty() || trimmed[0] == '#')
      continue;
    const std::string where = fileName + ":" + std::to_string(line) + ": ";
    const Status split = SplitFields(trimmed, fields);
    if (!split.IsOk())
      return Status::Error(where + split.Message());
    const bool header = firstRow && IsHeader(fields);
    firstRow = false;
    if (header)
      continue;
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
  const double sample = std::floor(seconds * sampleRate);
  // A time too far off for a sample number lies after the end of any render.
  constexpr double kBeyondSamples = 0x1p63;
  return sample < kBeyondSamples ? static_cast<int64_t>(sample) : std::numeric_limits<int64_t>::max();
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
