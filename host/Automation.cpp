#include "Automation.h"

#include "TextUtil.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <numeric>

namespace evenlane::host {

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

size_t SkipBlanks(const std::string& line, size_t pos) {
  while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos])))
    ++pos;
  return pos;
}

// The fields a row has: seconds, parameter, value.
constexpr size_t kRowFields = 3;

// The fields of a row between its commas, trimmed, and how many there are. A field in double
// quotes may hold commas and blanks of its own, and "" in it stands for one quote. Only the first
// kRowFields are kept: the others are counted, so that a row of millions of commas takes no room.
Status SplitFields(const std::string& line, std::vector<std::string>& fields, size_t& count) {
  fields.clear();
  count = 0;
  for (size_t pos = 0;; ++pos) { // past the comma
    pos = SkipBlanks(line, pos);
    const bool kept = count < kRowFields;
    std::string field;
    if (pos < line.size() && line[pos] == '"') {
      for (++pos;;) {
        if (pos == line.size())
          return Status::Error("a quoted field has no closing quote");
        if (line[pos] == '"' && line.compare(pos, 2, "\"\"") != 0)
          break;
        if (kept)
          field += line[pos];
        pos += line[pos] == '"' ? 2 : 1;
      }
      pos = SkipBlanks(line, pos + 1);
      if (pos < line.size() && line[pos] != ',')
        return Status::Error("a quoted field is followed by more than a comma");
    } else {
      const size_t comma = std::min(line.find(',', pos), line.size());
      if (kept)
        field = Trim(line.substr(pos, comma - pos));
      pos = comma;
    }
    if (kept)
      fields.push_back(std::move(field));
    ++count;
    if (pos == line.size())
      return Status::Ok();
  }
}

bool IsHeader(const std::vector<std::string>& fields, size_t count) {
  return count == kRowFields && EqualsIgnoringCase(fields[0], "seconds") &&
         EqualsIgnoringCase(fields[1], "parameter") && EqualsIgnoringCase(fields[2], "value");
}

// Puts the rows' points in the order of their times, rows at one time in file order. Each point
// moves once, along the cycles of the order, so that no second copy of the points is needed.
void SortByTime(AutomationPoint* rows, const std::vector<double>& times) {
  std::vector<size_t> order(times.size()); // order[i]: the row that goes to place i
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return times[a] < times[b]; });
  for (size_t start = 0; start < order.size(); ++start) {
    const AutomationPoint held = rows[start];
    size_t place = start;
    while (order[place] != start) {
      const size_t from = order[place];
      rows[place] = rows[from];
      order[place] = place;
      place = from;
    }
    rows[place] = held;
    order[place] = place;
  }
}

} // namespace

Status ReadAutomationRows(const std::string& text, const std::string& fileName,
                          const std::function<Status(const AutomationRow&)>& visit) {
  bool firstRow = true;
  std::vector<std::string> fields;
  size_t count = 0;
  AutomationRow row;
  size_t start = text.rfind(kByteOrderMark, 0) == 0 ? sizeof(kByteOrderMark) - 1 : 0;
  for (int line = 1; start < text.size(); ++line) {
    // A line ends in LF, CR LF, or CR alone (as spreadsheets on classic Mac OS write them).
    const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    const std::string trimmed = Trim(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    if (trimmed.empty() || trimmed[0] == '#')
      continue;
    const auto failure = [&](const std::string& reason) {
      return Status::Error(fileName + ":" + std::to_string(line) + ": " + reason);
    };
    const Status split = SplitFields(trimmed, fields, count);
    if (!split.IsOk())
      return failure(split.Message());
    const bool header = firstRow && IsHeader(fields, count);
    firstRow = false;
    if (header)
      continue;
    if (count != kRowFields)
      return failure("expected seconds,parameter,value but found " + std::to_string(count) +
                     (count == 1 ? " field" : " fields"));
    row.line = line;
    if (!ParseNumber(fields[0], row.seconds) || row.seconds < 0.0)
      return failure("time '" + Excerpt(fields[0]) + "' is not a number of seconds (0 or more)");
    if (fields[1].empty())
      return failure("the parameter name is missing");
    if (fields[2].empty())
      return failure("the value for '" + Excerpt(fields[1]) + "' is missing");
    row.parameter = fields[1];
    row.value = fields[2];
    const Status visited = visit(row);
    if (!visited.IsOk())
      return failure(visited.Message());
  }
  return Status::Ok();
}

int64_t SampleAtTime(double seconds, double sampleRate) {
  const double sample = std::floor(seconds * sampleRate);
  // A time too far off for a sample number lies after the end of any render.
  constexpr double kBeyondSamples = 0x1p63;
  return sample < kBeyondSamples ? static_cast<int64_t>(sample) : std::numeric_limits<int64_t>::max();
}

Status AutomationFile::Read(std::string text, const std::string& fileName) {
  mFileName = fileName;
  mRows = 0;
  mInTimeOrder = true;
  double last = 0.0;
  EVENLANE_RETURN_IF_ERROR(ReadAutomationRows(text, fileName, [&](const AutomationRow& row) {
    mInTimeOrder = mInTimeOrder && row.seconds >= last;
    last = row.seconds;
    ++mRows;
    return Status::Ok();
  }));
  mText = std::move(text);
  return Status::Ok();
}

Status AutomationFile::AppendPoints(double sampleRate, const ResolveRow& resolve, std::vector<AutomationPoint>& points) {
  const size_t first = points.size();
  points.reserve(first + mRows);
  std::vector<double> times; // kept only to put a file's rows in time order when it does not give them so
  if (!mInTimeOrder)
    times.reserve(mRows);
  EVENLANE_RETURN_IF_ERROR(ReadAutomationRows(mText, mFileName, [&](const AutomationRow& row) {
    AutomationPoint point;
    point.sample = SampleAtTime(row.seconds, sampleRate);
    const Status resolved = resolve(row.parameter, row.value, point);
    if (!resolved.IsOk())
      return resolved;
    points.push_back(point);
    if (!mInTimeOrder)
      times.push_back(row.seconds);
    return Status::Ok();
  }));
  mText = std::string();
  if (!mInTimeOrder)
    SortByTime(points.data() + first, times);
  return Status::Ok();
}

AutomationCursor::AutomationCursor(std::vector<AutomationPoint> points) : mPoints(std::move(points)) {}

void AutomationCursor::Collect(int64_t blockStart, int32_t numSamples, Steinberg::Vst::ParameterChanges& changes) {
  const int64_t blockEnd = blockStart + numSamples;
  for (; mNext < mPoints.size() && mPoints[mNext].sample < blockEnd; ++mNext) {
    const AutomationPoint& point = mPoints[mNext];
    Steinberg::int32 queueIndex = 0;
    Steinberg::int32 pointIndex = 0;
    if (Steinberg::Vst::IParamValueQueue* queue = changes.addParameterData(point.id, queueIndex)) {
      queue->addPoint(static_cast<int32_t>(std::max<int64_t>(0, point.sample - blockStart)), point.normalized,
                      pointIndex);
      // The plug-in applies the queues in turn, each at its last point: the queue of the latest row
      // goes last, so that a preset recalled earlier in the block does not undo it.
      changes.moveToBack(queueIndex);
    }
  }
}

} // namespace evenlane::host
