// Text echoed into messages: control characters and broken UTF-8 escaped, the rest kept; a long
// text cut.

#include "TextUtil.h"

#include <gtest/gtest.h>

using namespace evenlane::host;

TEST(TextUtilTest, EscapesControlCharactersAndBytesThatAreNotUtf8) {
  const struct {
    std::string text;
    std::string escaped;
  } cases[] = {
      {"Thresh1 = -20 dB", "Thresh1 = -20 dB"},
      {"Größe \xE2\x80\x94 \xF0\x9F\x8E\x9A", "Größe \xE2\x80\x94 \xF0\x9F\x8E\x9A"}, // two- to four-byte characters
      {"\x1B[31mred\x1B[0m", "\\x1B[31mred\\x1B[0m"},
      {"one\ntwo\r\tthree", "one\\ntwo\\r\\tthree"},
      {std::string("cut\0short", 9), "cut\\x00short"},
      {"del\x7F", "del\\x7F"},
      {"c1 \xC2\x9B" "31m", "c1 \\xC2\\x9B31m"},       // a C1 control (CSI) in UTF-8
      {"\xC2\xA0nbsp", "\xC2\xA0nbsp"},                 // the first character after the C1 range
      {"bad \xFF\xFE", "bad \\xFF\\xFE"},
      {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
      {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
      {"beyond \xF4\x90\x80\x80", "beyond \\xF4\\x90\\x80\\x80"},
      {"cut \xE2\x82", "cut \\xE2\\x82"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EscapeControls(c.text), c.escaped);
}

TEST(TextUtilTest, AnExcerptIsCutAtACharacterAfterSixtyFourBytes) {
  const std::string sixtyFour(64, 'x');
  const std::string euros = std::string(62, 'x') + "\xE2\x82\xAC\xE2\x82\xAC"; // a character across byte 64
  const struct {
    std::string text;
    std::string excerpt;
  } cases[] = {
      {"", ""},
      {"Thresh1", "Thresh1"},
      {sixtyFour, sixtyFour},
      {sixtyFour + "y", sixtyFour + "..."},
      {std::string(5 << 20, 'z'), std::string(64, 'z') + "..."},
      {euros, std::string(62, 'x') + "..."},
      {std::string(63, 'x') + "\xFF\xFF", std::string(63, 'x') + "\xFF..."}, // no character to keep whole
  };
  for (const auto& c : cases)
    EXPECT_EQ(Excerpt(c.text), c.excerpt) << c.text.size() << " bytes";
}
