// The editor's resource files: every bitmap the editor loads at its exact pixel size, frame count
// and format, the font and its licence, and a generator that writes the same bytes on every run.
#include "art_image.h"
#include "host_test_util.h"

#include <algorithm>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

// mHeight spans all frames stacked, so one frame is mHeight / mFrames tall. For example, knobs are
// 10706 / 101 = 106 and meters 800 / 80 = 10.
struct BitmapCase {
  const char* mName;
  int mFrames;
  int mWidth;  // pixels
  int mHeight; // pixels, all frames
  bool mAlpha;
};

// Stored at twice the size in points, frames stacked vertically.
const BitmapCase kBitmaps[] = {
    {"Background.png", 1, 1944, 446, true},    {"MGMeter.png", 80, 440, 800, true},
    {"GainMeter.png", 80, 440, 800, true},     {"MAMeter.png", 80, 440, 800, true},
    {"AttnMeter.png", 80, 440, 800, true},     {"ClipMeter.png", 80, 440, 800, true},
    {"30dBscale.png", 1, 1350, 24, false},     {"TrimKnob.png", 101, 106, 10706, true},
    {"Knob.png", 101, 106, 10706, true},       {"BlueKnob.png", 101, 106, 10706, true},
    {"KnobRev.png", 101, 106, 10706, true},    {"KnobRevYellow.png", 101, 106, 10706, true},
    {"SmallBtn.png", 2, 32, 64, true},         {"LinkBtn.png", 2, 64, 60, true},
    {"SmallKnob.png", 101, 106, 10706, true},  {"Ave2RelKnob.png", 100, 94, 6800, true},
    {"Btn.png", 2, 40, 80, true},
};

// PNG colour-type codes from the PNG standard: 6 is truecolour with alpha, 2 is truecolour
// without.
constexpr int kPngWithAlpha = 6, kPngWithoutAlpha = 2;

// SCOPED_TRACE names the file in each failure. The ASSERT ends the whole test at the first bitmap
// that fails to load. The modulo check catches a strip that does not split evenly into its frames.
TEST(ArtFilesTest, EveryBitmapHasItsPixelSizeFrameCountAndFormat) {
  for (const BitmapCase& c : kBitmaps) {
    SCOPED_TRACE(c.mName);
    const ArtImage image(c.mName, c.mFrames);
    ASSERT_TRUE(image.Loaded());
    EXPECT_EQ(image.Width(), c.mWidth);
    EXPECT_EQ(image.Height(), c.mHeight);
    EXPECT_EQ(image.Height() % c.mFrames, 0);
    EXPECT_EQ(PngColourType(ResourcePath(c.mName)), c.mAlpha ? kPngWithAlpha : kPngWithoutAlpha);
  }
}

TEST(ArtFilesTest, FontIsPoppinsMediumWithItsLicence) {
  const std::string font = ReadWholeFile(ResourcePath("Poppins-Medium.ttf"));
  EXPECT_EQ(font, ReadWholeFile(EVENLANE_FONT));
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face;
  // FreeType reads the face from font's buffer, which stays alive until after FT_Done_Face.
  ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(font.data()), FT_Long(font.size()), 0, &face), 0);
  EXPECT_STREQ(face->family_name, "Poppins");
  EXPECT_STREQ(face->style_name, "Medium");
  FT_Done_Face(face);
  FT_Done_FreeType(library);

  const std::string licence = ReadWholeFile(ResourcePath("Poppins-OFL.txt"));
  // The licence is checked by substrings, so its wording may otherwise change.
  EXPECT_NE(licence.find("SIL Open Font License"), std::string::npos);
  EXPECT_NE(licence.find("Poppins Project Authors"), std::string::npos);
}

// Runs the generator; its exit status, and what it printed to the error stream in error.
int RunGenerator(const std::string& font, const std::string& folder, std::string& error) {
  TempDir scratch;
  // The generator's error stream is redirected into a scratch file and read back once the shell
  // returns.
  const std::string command = std::string("'") + EVENLANE_ARTGEN + "' '" + font + "' '" + folder + "' 2>'" +
                              scratch.File("stderr") + "'";
  const int status = std::system(command.c_str());
  error = ReadWholeFile(scratch.File("stderr"));
  // Gives -1 when the generator did not exit normally, for example when a signal killed it.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two runs into separate folders must write exactly the listed bitmaps, each identical to the
// other run and to the resource file.
TEST(ArtFilesTest, GeneratorWritesTheSameBytesOnEveryRun) {
  TempDir first, second;
  std::string error;
  ASSERT_EQ(RunGenerator(EVENLANE_FONT, first.File(""), error), 0) << error;
  ASSERT_EQ(RunGenerator(EVENLANE_FONT, second.File(""), error), 0) << error;
  std::vector<std::string> expected;
  for (const BitmapCase& c : kBitmaps)
    expected.push_back(c.mName);
  std::vector<std::string> written = first.Names();
  // Both lists are sorted, so the order of Names() does not matter.
  std::sort(expected.begin(), expected.end());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, expected);
  for (const BitmapCase& c : kBitmaps) {
    SCOPED_TRACE(c.mName);
    const std::string bytes = ReadWholeFile(first.File(c.mName));
    EXPECT_FALSE(bytes.empty());
    // EXPECT_TRUE on == keeps gtest from printing whole binary files on a mismatch.
    EXPECT_TRUE(bytes == ReadWholeFile(second.File(c.mName)));
    EXPECT_TRUE(bytes == ReadWholeFile(ResourcePath(c.mName)));
  }
}

// Covers a missing font, a file that is not a font, and a missing output folder. Each must exit 1
// and print exactly one line containing its message.
TEST(ArtFilesTest, GeneratorFailsWithOneLineAndWritesNothing) {
  TempDir out;
  struct Case {
    std::string mFont;
    std::string mFolder;
    const char* mMessage;
  };
  const Case cases[] = {
      {out.File("missing.ttf"), out.File(""), "cannot read the font"},
      {ResourcePath("Poppins-OFL.txt"), out.File(""), "cannot read the font"},
      {EVENLANE_FONT, out.File("no-such-folder"), "cannot write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mFont + " -> " + c.mFolder);
    std::string error;
    EXPECT_EQ(RunGenerator(c.mFont, c.mFolder, error), 1);
    EXPECT_NE(error.find(c.mMessage), std::string::npos) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    // The same folder serves all cases, so it must still be empty after each one.
    EXPECT_TRUE(out.Names().empty());
  }
}

} // namespace
