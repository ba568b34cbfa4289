// The render and info command lines.

#include "CommandLine.h"

#include <gtest/gtest.h>

using namespace evenlane::host;

// Each option is accepted both as "--opt value" and as "--opt=value", and may sit between the two
// file names, which are taken in order as input, then output. With "--set=", the text after the
// first '=' is the NAME=VALUE pair. Repeated --set options accumulate in order.
TEST(CommandLineTest, ReadsEveryRenderOption) {
  RenderOptions o;
  const Status s = ParseRenderOptions({"in.wav", "--sidechain", "sc.flac", "--preset=UpComp", "--set", "Thresh1=-20",
                                       "--set=Mode=Mid/Side", "--automation", "a.csv", "--block", "64",
                                       "--state-in", "s1", "--state-out=s2", "--no-latency-compensation",
                                       "--module", "m.so", "out.wav"},
                                      o);
  ASSERT_TRUE(s.IsOk()) << s.Message();
  EXPECT_EQ(o.input, "in.wav");
  EXPECT_EQ(o.output, "out.wav");
  EXPECT_EQ(o.sidechain, "sc.flac");
  EXPECT_EQ(o.preset, "UpComp");
  ASSERT_EQ(o.settings.size(), 2u);
  EXPECT_EQ(o.settings[0].name, "Thresh1");
  EXPECT_EQ(o.settings[0].value, "-20");
  EXPECT_EQ(o.settings[1].name, "Mode");
  EXPECT_EQ(o.settings[1].value, "Mid/Side");
  EXPECT_EQ(o.automation, "a.csv");
  EXPECT_EQ(o.blockSize, 64);
  EXPECT_EQ(o.stateIn, "s1");
  EXPECT_EQ(o.stateOut, "s2");
  EXPECT_FALSE(o.latencyCompensation);
  EXPECT_EQ(o.module, "m.so");
}

// With only the two files given, the block size is 512, latency compensation is on and there are
// no settings.
TEST(CommandLineTest, DefaultsAreBlocksOf512WithCompensation) {
  RenderOptions o;
  ASSERT_TRUE(ParseRenderOptions({"a.wav", "b.wav"}, o).IsOk());
  EXPECT_EQ(o.blockSize, 512);
  EXPECT_TRUE(o.latencyCompensation);
  EXPECT_TRUE(o.settings.empty());
}

TEST(CommandLineTest, RefusesMalformedRenderLines) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"a.wav"}, "render needs an input and an output file (got 1)"},
      {{"a.wav", "b.wav", "c.wav"}, "render needs an input and an output file (got 3)"},
      {{"a.wav", "b.wav", "--block", "0"}, "--block takes a whole number of samples from 1 to 8192, not '0'"},
      {{"a.wav", "b.wav", "--block", "8193"}, "--block takes a whole number of samples from 1 to 8192, not '8193'"},
      {{"a.wav", "b.wav", "--block", "12x"}, "--block takes a whole number of samples from 1 to 8192, not '12x'"},
      {{"a.wav", "b.wav", "--set", "Thresh1"}, "--set takes NAME=VALUE, not 'Thresh1'"},
      {{"a.wav", "b.wav", "--set", "=3"}, "--set takes NAME=VALUE, not '=3'"},
      {{"a.wav", "b.wav", "--set", "Mode="}, "--set takes NAME=VALUE, not 'Mode='"},
      {{"a.wav", "b.wav", "--preset"}, "--preset needs a value"},
      {{"a.wav", "b.wav", "--bogus"}, "unknown option '--bogus' for render"},
      {{"a.wav", "b.wav", "--preset", ""}, "--preset needs a value, not an empty text"},
      {{"a.wav", "b.wav", "--automation="}, "--automation needs a value, not an empty text"},
      {{"a.wav", "b.wav", "--state-in", ""}, "--state-in needs a value, not an empty text"},
      {{"a.wav", "b.wav", "--state-out="}, "--state-out needs a value, not an empty text"},
      {{"a.wav", "b.wav", "--sidechain", ""}, "--sidechain needs a value, not an empty text"},
      {{"a.wav", "b.wav", "--module="}, "--module needs a value, not an empty text"},
      {{"a.wav", "--no-latency-compensation=o.wav"}, "--no-latency-compensation takes no value"},
      {{"a.wav", ""}, "render needs file names, not an empty text"},
  };
  // The block size must be a whole number from 1 to 8192, with no trailing text ("12x"). A --set
  // needs a name and a value on both sides of '='. An option at the end of the line is refused as
  // missing its value, and an empty value is refused with its own message. The file count excludes
  // options ("got 3"). The flag's error comes ahead of the missing output file, because "o.wav"
  // belongs to the flag.
  for (const auto& c : cases) {
    RenderOptions o;
    const Status s = ParseRenderOptions(c.args, o);
    EXPECT_FALSE(s.IsOk());
    EXPECT_EQ(s.Message(), c.message);
  }
}

// Only --module is accepted, in both forms. A bare argument and any other option are refused as
// unexpected, and an option is named only up to its '=' ("--bogus=1" is reported as '--bogus').
TEST(CommandLineTest, ModuleOptionsTakeOnlyTheModule) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--module", "x/Evenlane.vst3"},
                                               std::vector<std::string>{"--module=x/Evenlane.vst3"}}) {
    ModuleOptions o;
    ASSERT_TRUE(ParseModuleOptions(args, o).IsOk()) << args[0];
    EXPECT_EQ(o.module, "x/Evenlane.vst3");
  }
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"extra"}, "unexpected argument 'extra'"},
      {{"--module"}, "--module needs a value"},
      {{"--module", ""}, "--module needs a value, not an empty text"},
      {{"--bogus=1"}, "unexpected argument '--bogus'"},
  };
  for (const auto& c : cases) {
    ModuleOptions o;
    EXPECT_EQ(ParseModuleOptions(c.args, o).Message(), c.message);
  }
}
