// Automation files and their hand-over to the process calls block by block.

#include "Automation.h"

#include "public.sdk/source/vst/hosting/parameterchanges.h"

#include <gtest/gtest.h>

#include <limits>

using namespace evenlane::host;

namespace {
// Collects every row ReadAutomationRows hands to the callback; returning Ok lets reading go on.
// The vector is cleared first, so a vector reused across calls holds only this text's rows.
// "auto.csv" is the name that starts every error message the tests compare.
Status Parse(const std::string& text, std::vector<AutomationRow>& rows) {
  rows.clear();
  return ReadAutomationRows(text, "auto.csv", [&](const AutomationRow& row) {
    rows.push_back(row);
    return Status::Ok();
  });
}
} // namespace

TEST(AutomationTest, ReadsRowsSkippingHeaderCommentsAndBlanks) {
  std::vector<AutomationRow> rows;
  const Status s = Parse("Seconds, Parameter, Value\r\n"
                         "# ramp the threshold\n"
                         "\n"
                         "2.5, Thresh1, -20\n"
                         "0,Mode,Mid/Side\n"
                         "  2.5 ,Thresh1,-25 dB  \n",
                         rows);
  ASSERT_TRUE(s.IsOk()) << s.Message();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].line, 4);
  EXPECT_EQ(rows[0].seconds, 2.5);
  EXPECT_EQ(rows[0].parameter, "Thresh1");
  EXPECT_EQ(rows[0].value, "-20");
  EXPECT_EQ(rows[1].line, 5);
  EXPECT_EQ(rows[1].seconds, 0.0);
  EXPECT_EQ(rows[1].parameter, "Mode");
  EXPECT_EQ(rows[1].value, "Mid/Side");
  // Spaces around a field are trimmed ("  2.5 " reads as 2.5, trailing spaces leave the value),
  // but a space inside it stays, as in "-25 dB".
  EXPECT_EQ(rows[2].line, 6);
  EXPECT_EQ(rows[2].value, "-25 dB");
}

TEST(AutomationTest, LinesEndInLineFeedsCarriageReturnsOrBoth) {
  // Unix, Windows and classic Mac OS ("CSV (Macintosh)") line ends, and a last line without one.
  for (const char* end : {"\n", "\r\n", "\r"}) {
    // Names the line end under test, so a failure shows which of the three broke.
    SCOPED_TRACE(end == std::string("\r") ? "CR" : end == std::string("\n") ? "LF" : "CR LF");
    const std::string text = std::string("seconds,parameter,value") + end + "# ramp" + end + end + "0,Thresh1,-20" + end +
                             "1.5,Mode,\"Mid/Side\"" + end + "2,Thresh1,-10";
    std::vector<AutomationRow> rows;
    const Status s = Parse(text, rows);
    ASSERT_TRUE(s.IsOk()) << s.Message();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].line, 4);
    EXPECT_EQ(rows[0].value, "-20");
    EXPECT_EQ(rows[1].line, 5);
    EXPECT_EQ(rows[1].value, "Mid/Side");
    EXPECT_EQ(rows[2].line, 6);
    EXPECT_EQ(rows[2].value, "-10");
    EXPECT_EQ(Parse(std::string("0,Thresh1,-20") + end + "1,Thresh1" + end, rows).Message(),
              "auto.csv:2: expected seconds,parameter,value but found 2 fields");
  }
}

TEST(AutomationTest, PointsComeInTimeOrderAndRowsAtOneTimeInFileOrder) {
  // Each value is the row's place in the file; the resolver makes it the point's value.
  const ResolveRow resolve = [](const std::string& parameter, const std::string& value, AutomationPoint& point) {
    if (parameter == "Bad")
      return Status::Error("unknown parameter 'Bad'");
    // Maps "Mode" to id 1 and any other name to 17, and reads the value text as the normalized
    // value, so the expected list can be checked by value alone.
    point.id = parameter == "Mode" ? 1 : 17;
    point.normalized = std::stod(value);
    return Status::Ok();
  };
  // At 1000 Hz: rows 1 and 2 fall on sample 2000 at two times, row 2 the earlier.
  const std::string rows[] = {"2.0004,Thresh1,1\n", "2.0001,Thresh1,2\n", "0,Mode,3\n", "2.5,Thresh1,4\n",
                              "2.5,Mode,5\n", "0.5,Thresh1,6\n", "1e300,Thresh1,7\n"};
  // Points are ordered by time, then by file order. At 1000 Hz, 2.0004 and 2.0001 both floor to
  // sample 2000, yet value 2 (2.0001) comes first in both file orders, so the tie is broken by
  // seconds, not by position in the file. 1e300 s lands on INT64_MAX.
  const std::vector<std::pair<int64_t, double>> expected = {{0, 0.25}, {0, 3}, {500, 6},    {2000, 2},
                                                            {2000, 1}, {2500, 4}, {2500, 5}, {INT64_MAX, 7}};
  // The same rows in file order and shuffled into time order must give the same points. Only rows
  // at one time, here the two at 2.5 s, keep their file order.
  for (const bool inTimeOrder : {false, true}) {
    std::string text;
    for (int i : inTimeOrder ? std::vector<int>{2, 5, 1, 0, 3, 4, 6} : std::vector<int>{0, 1, 2, 3, 4, 5, 6})
      text += rows[i];
    SCOPED_TRACE(text);
    AutomationFile file;
    ASSERT_TRUE(file.Read(text, "auto.csv").IsOk());
    // A point already in the vector at sample 0 stays ahead of the file's sample-0 row ({0, 0.25}
    // before {0, 3}), so appended points follow existing ones at an equal sample.
    std::vector<AutomationPoint> points = {{0, 9, 0.25}}; // a setting, due first
    ASSERT_TRUE(file.AppendPoints(1000, resolve, points).IsOk());
    std::vector<std::pair<int64_t, double>> got;
    for (const AutomationPoint& point : points)
      got.emplace_back(point.sample, point.normalized);
    EXPECT_EQ(got, expected);
  }

  AutomationFile bad;
  // Read accepts any name; only the resolver in AppendPoints refuses one. Its message is prefixed
  // with the file and the row's line, 3 here because the blank line counts.
  ASSERT_TRUE(bad.Read("1,Thresh1,1\n\n0,Bad,2\n", "auto.csv").IsOk()) << "the names are the plug-in's to judge";
  std::vector<AutomationPoint> points;
  EXPECT_EQ(bad.AppendPoints(1000, resolve, points).Message(), "auto.csv:3: unknown parameter 'Bad'");
}

TEST(AutomationTest, NamesTheLineOfAMalformedRow) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"0,Thresh1,-20\n1,Thresh1\n", "auto.csv:2: expected seconds,parameter,value but found 2 fields"},
      {"x,Thresh1,-20\n", "auto.csv:1: time 'x' is not a number of seconds (0 or more)"},
      {"\n\n-1,Thresh1,-20\n", "auto.csv:3: time '-1' is not a number of seconds (0 or more)"},
      {"nan,Thresh1,-20\n", "auto.csv:1: time 'nan' is not a number of seconds (0 or more)"},
      {"1,,-20\n", "auto.csv:1: the parameter name is missing"},
      {"1,Thresh1,\n", "auto.csv:1: the value for 'Thresh1' is missing"},
      {"1,Thresh1,-20,4\n", "auto.csv:1: expected seconds,parameter,value but found 4 fields"},
      // Fields past the third are counted, quoted ones too, and still checked.
      {"1,Thresh1,-20,\"4,5\",,6\n", "auto.csv:1: expected seconds,parameter,value but found 6 fields"},
      {"1,Thresh1,-20,\"4,5\n", "auto.csv:1: a quoted field has no closing quote"},
      {"seconds,parameter,value,\n", "auto.csv:1: expected seconds,parameter,value but found 4 fields"},
      {"0,a,b\nseconds,parameter,value\n", "auto.csv:2: time 'seconds' is not a number of seconds (0 or more)"},
      {"0,\"Thresh1,-20\n", "auto.csv:1: a quoted field has no closing quote"},
      {"0,\"Thresh1\"x,-20\n", "auto.csv:1: a quoted field is followed by more than a comma"},
      // A byte-order mark counts only once, at the start of the file.
      {"\xEF\xBB\xBF\xEF\xBB\xBF" "0,Thresh1,-20\n", "auto.csv:1: time '\xEF\xBB\xBF" "0' is not a number of seconds (0 or more)"},
      {"0,Thresh1,-20\n\xEF\xBB\xBF" "1,Thresh1,-20\n", "auto.csv:2: time '\xEF\xBB\xBF" "1' is not a number of seconds (0 or more)"},
  };
  for (const auto& c : cases) {
    std::vector<AutomationRow> rows;
    const Status s = Parse(c.text, rows);
    EXPECT_FALSE(s.IsOk()) << c.text;
    EXPECT_EQ(s.Message(), c.message);
  }
}

TEST(AutomationTest, ReadsQuotedFieldsAndSkipsAByteOrderMark) {
  const struct {
    const char* text;
    const char* parameter;
    const char* value;
  } cases[] = {
      {"\xEF\xBB\xBF" "seconds,parameter,value\n1,Thresh1,-20\n", "Thresh1", "-20"},
      {"\xEF\xBB\xBF" "1,Thresh1,-20\n", "Thresh1", "-20"},
      {"\"1\",\"Mode\",\"Mid/Side\"\n", "Mode", "Mid/Side"},
      {"1, \"SC HPF\" ,\"100 Hz\"\n", "SC HPF", "100 Hz"},
      {"1,\"a, \"\"quoted\"\" name\",\" x \"\n", "a, \"quoted\" name", " x "},
      {"\"seconds\",\"parameter\",\"value\"\r\n1,Thresh1,\"-20\"\r\n", "Thresh1", "-20"},
  };
  // Quotes are removed and spaces inside them kept (" x "). Spaces outside quotes are trimmed. A
  // doubled quote reads as one quote, and a comma inside quotes does not split the field. A quoted
  // header is still recognized, as is a header after a byte-order mark.
  for (const auto& c : cases) {
    std::vector<AutomationRow> rows;
    const Status s = Parse(c.text, rows);
    ASSERT_TRUE(s.IsOk()) << c.text << ": " << s.Message();
    ASSERT_EQ(rows.size(), 1u) << c.text;
    EXPECT_EQ(rows[0].seconds, 1.0);
    EXPECT_EQ(rows[0].parameter, c.parameter);
    EXPECT_EQ(rows[0].value, c.value);
  }
}

TEST(AutomationTest, SampleOfATimeIsTheFloorOfSecondsTimesRate) {
  EXPECT_EQ(SampleAtTime(0.0, 48000), 0);
  EXPECT_EQ(SampleAtTime(1.0, 44100), 44100);
  // 0.99999 × 48000 = 47999.52, which floors to 47999.
  EXPECT_EQ(SampleAtTime(0.99999, 48000), 47999);
  // 512/48000 × 48000 must come back as exactly 512, not 511 through a rounding error before the
  // floor.
  EXPECT_EQ(SampleAtTime(512.0 / 48000.0, 48000), 512);
}

TEST(AutomationTest, ATimeBeyondAnySampleLiesAfterTheEnd) {
  constexpr int64_t kAfterTheEnd = std::numeric_limits<int64_t>::max();
  const struct {
    double seconds;
    double rate;
    int64_t sample;
  } cases[] = {
      {1.9e14, 48000, 9120000000000000000},  // within int64_t
      {0x1p63 / 48000, 48000, kAfterTheEnd}, // the first time that is not
      {2e14, 48000, kAfterTheEnd},
      {1e300, 192000, kAfterTheEnd},
      {1.7e308, 192000, kAfterTheEnd}, // seconds x rate is infinite
  };
  // 1.9e14 × 48000 = 9.12e18, under INT64_MAX (about 9.223e18). 2^63/48000 × 48000 = 2^63, one
  // past INT64_MAX, so that time and every later one map to kAfterTheEnd. An infinite product maps
  // there too.
  for (const auto& c : cases)
    EXPECT_EQ(SampleAtTime(c.seconds, c.rate), c.sample) << c.seconds;

  // The block runs from INT64_MAX − 512 to INT64_MAX − 1, so a point at INT64_MAX lies past every
  // block and stays remaining. The point at sample 0 lies before the block yet is still handed to
  // it.
  AutomationCursor cursor({{0, 1, 0.5}, {kAfterTheEnd, 2, 0.5}});
  Steinberg::Vst::ParameterChanges changes(4, 512);
  cursor.Collect(kAfterTheEnd - 512, 512, changes);
  EXPECT_EQ(changes.getParameterCount(), 1) << "only the first point";
  EXPECT_EQ(cursor.Remaining(), 1);
}

TEST(AutomationTest, CursorHandsEachPointToTheBlockThatHoldsItsSample) {
  // Block size 512: sample 512 starts the second block, 511 ends the first.
  AutomationCursor cursor({{0, 17, 0.1}, {511, 17, 0.2}, {512, 17, 0.3}, {700, 9, 0.4}, {700, 17, 0.5}, {5000, 9, 1}});
  Steinberg::Vst::ParameterChanges changes(4, 512);
  const auto points = [&](int queue) {
    std::vector<std::pair<int, double>> out;
    Steinberg::Vst::IParamValueQueue* q = changes.getParameterData(queue);
    for (int i = 0; q && i < q->getPointCount(); ++i) {
      Steinberg::int32 offset = 0;
      double value = 0;
      q->getPoint(i, offset, value);
      out.emplace_back(offset, value);
    }
    return out;
  };

  // Points whose sample lies below start + length are handed over, each at offset sample − start
  // (700 in the block from 512 gives 188). Each parameter id gets its own queue.
  cursor.Collect(0, 512, changes);
  ASSERT_EQ(changes.getParameterCount(), 1);
  EXPECT_EQ(changes.getParameterData(0)->getParameterId(), 17u);
  EXPECT_EQ(points(0), (std::vector<std::pair<int, double>>{{0, 0.1}, {511, 0.2}}));

  // changes is emptied between blocks so each check sees one block's queues.
  changes.clearQueue();
  cursor.Collect(512, 512, changes);
  ASSERT_EQ(changes.getParameterCount(), 2);
  // Parameter 9's last row ({700, 9}) comes before 17's last row ({700, 17}), so queue 9 comes
  // first.
  EXPECT_EQ(changes.getParameterData(0)->getParameterId(), 9u) << "its last row comes before 17's";
  EXPECT_EQ(points(0), (std::vector<std::pair<int, double>>{{188, 0.4}}));
  EXPECT_EQ(points(1), (std::vector<std::pair<int, double>>{{0, 0.3}, {188, 0.5}}));
  EXPECT_FALSE(cursor.Done());

  changes.clearQueue();
  cursor.Collect(1024, 512, changes);
  EXPECT_EQ(changes.getParameterCount(), 0);
  cursor.Collect(4999, 1, changes);
  EXPECT_EQ(changes.getParameterCount(), 0) << "sample 5000 lies after a block ending at 4999";
  // No clearQueue is needed here, since the block from 4999 added nothing. Sample 5000 is handed
  // at offset 0, and that was the last point.
  cursor.Collect(5000, 1, changes);
  EXPECT_EQ(points(0), (std::vector<std::pair<int, double>>{{0, 1.0}}));
  EXPECT_TRUE(cursor.Done());

  // A play that starts over hands the points over again from the first.
  cursor.Rewind();
  // Rewind makes all 6 points remaining again, so the next play hands them from the first.
  EXPECT_EQ(cursor.Remaining(), 6);
  changes.clearQueue();
  cursor.Collect(0, 512, changes);
  ASSERT_EQ(changes.getParameterCount(), 1);
  EXPECT_EQ(points(0), (std::vector<std::pair<int, double>>{{0, 0.1}, {511, 0.2}}));
}

// In case one, parameter 17's last row (sample 144) comes after the preset's (sample 96), so the
// preset queue comes first and 17's 0.375 survives the recall. In case four, the last rows fall at
// positions 2 (id 3), 3 (id 1) and 4 (id 2), which gives the order 3, 1, 2.
TEST(AutomationTest, EachBlockHandsItsQueuesInTheOrderOfTheirLastRows) {
  // The plug-in applies the queues in turn, each at its last point, and a preset (65537) recalls
  // every parameter: the queue whose last row comes latest must come last.
  using Queue = std::pair<Steinberg::Vst::ParamID, double>; // a parameter and its last value
  const struct {
    std::vector<AutomationPoint> points; // in sample order, rows at one sample in file order
    std::vector<Queue> queues;
  } cases[] = {
      {{{48, 17, 0.25}, {96, 65537, 1.0 / 18}, {144, 17, 0.375}}, {{65537, 1.0 / 18}, {17, 0.375}}},
      {{{48, 17, 0.375}, {96, 65537, 1.0 / 18}}, {{17, 0.375}, {65537, 1.0 / 18}}},
      {{{10, 9, 0.1}, {20, 17, 0.2}, {20, 9, 0.3}}, {{17, 0.2}, {9, 0.3}}},
      {{{0, 1, 0.1}, {0, 2, 0.2}, {0, 3, 0.3}, {0, 1, 0.4}, {5, 2, 0.5}}, {{3, 0.3}, {1, 0.4}, {2, 0.5}}},
  };
  for (const auto& c : cases) {
    AutomationCursor cursor(c.points);
    Steinberg::Vst::ParameterChanges changes(4, 512);
    cursor.Collect(0, 512, changes);
    std::vector<Queue> queues;
    for (Steinberg::int32 i = 0; i < changes.getParameterCount(); ++i) {
      Steinberg::Vst::IParamValueQueue* queue = changes.getParameterData(i);
      Steinberg::int32 offset = 0;
      double value = 0;
      // Reads the queue's last point, the value the plug-in ends on for that parameter.
      ASSERT_EQ(queue->getPoint(queue->getPointCount() - 1, offset, value), Steinberg::kResultOk);
      queues.emplace_back(queue->getParameterId(), value);
    }
    EXPECT_EQ(queues, c.queues) << "first point at " << c.points[0].sample;
  }
}
