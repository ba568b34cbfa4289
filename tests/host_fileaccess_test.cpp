// What the host reads of the files it is named, and when two names are one file.

#include "FileAccess.h"
#include "host_test_util.h"

#include <gtest/gtest.h>

using namespace evenlane::host;

// ReadSmallFile fills bytes only for a regular file of at most kMax bytes, links followed;
// otherwise its Status message names the path, the given kind of file and the reason.
TEST(FileAccessTest, ReadsOnlyRegularFilesAndNoMoreThanTheirKindHolds) {
  TempDir dir;
  // 1 << 20 is 1048576 bytes, the "1 MiB" of the refusal. "full" at exactly kMax is read and
  // "over" at kMax + 1 is refused, so the limit is inclusive.
  constexpr size_t kMax = 1 << 20;
  // These 14 bytes are the size expected for both "small" and "link".
  WriteWholeFile(dir.File("small"), "0,Thresh1,-20\n");
  WriteWholeFile(dir.File("full"), std::string(kMax, 'x'));
  WriteWholeFile(dir.File("over"), std::string(kMax + 1, 'x'));
  mkdir(dir.File("folder").c_str(), 0755);
  mkfifo(dir.File("pipe").c_str(), 0644); // nobody writes to it: a blocking open would hang
  // The relative target "small" resolves against the link's own folder, so reading "link" reads
  // the same 14 bytes.
  ASSERT_EQ(symlink("small", dir.File("link").c_str()), 0);
  const struct {
    std::string path;
    size_t size;        // read, when readable
    const char* reason; // else after "cannot read the test file 'PATH': "
  } cases[] = {
      {dir.File("small"), 14, nullptr},
      {dir.File("link"), 14, nullptr},
      {dir.File("full"), kMax, nullptr},
      {dir.File("over"), 0, "it is larger than 1 MiB, the most the host takes"},
      {dir.File("missing"), 0, "No such file or directory"},
      {dir.File("folder"), 0, "it is a directory"},
      {dir.File("pipe"), 0, "it is a device, pipe or socket, not a regular file"},
      {"/dev/zero", 0, "it is a device, pipe or socket, not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Prefilled so that a read appending to bytes would show as 19 bytes (5 + 14) rather than 14.
    // Only a replaced buffer passes.
    std::string bytes = "stale";
    const Status s = ReadSmallFile(c.path, "the test file", kMax, bytes);
    if (c.reason) {
      EXPECT_EQ(s.Message(), "cannot read the test file '" + c.path + "': " + c.reason);
    } else {
      ASSERT_TRUE(s.IsOk()) << s.Message();
      EXPECT_EQ(bytes.size(), c.size);
    }
  }
}

// IdentifyFile gives equal identities for names reaching one file through "..", a symbolic link or
// a hard link. A name not yet made is known by its folder and name, so only names resolving to the
// same folder and name match.
TEST(FileAccessTest, OneFileUnderEveryNameAndANewNameByItsDirectory) {
  TempDir dir;
  WriteWholeFile(dir.File("a.wav"), "a");
  WriteWholeFile(dir.File("b.wav"), "b");
  mkdir(dir.File("sub").c_str(), 0755);
  ASSERT_EQ(symlink("a.wav", dir.File("soft.wav").c_str()), 0);
  ASSERT_EQ(link(dir.File("a.wav").c_str(), dir.File("hard.wav").c_str()), 0);
  // The link points at new.wav, which does not exist, yet it compares equal to new.wav: the link
  // is followed to the name it holds.
  ASSERT_EQ(symlink("new.wav", dir.File("dangling.wav").c_str()), 0);
  const struct {
    std::string first;
    std::string second;
    bool same;
  } cases[] = {
      {dir.File("a.wav"), dir.File("a.wav"), true},
      {dir.File("a.wav"), dir.File("sub/../a.wav"), true},
      {dir.File("a.wav"), dir.File("soft.wav"), true},
      {dir.File("a.wav"), dir.File("hard.wav"), true},
      {dir.File("a.wav"), dir.File("b.wav"), false},
      {dir.File("new.wav"), dir.File("./new.wav"), true},
      {dir.File("new.wav"), dir.File("dangling.wav"), true},
      {dir.File("new.wav"), dir.File("other.wav"), false},
      {dir.File("new.wav"), dir.File("sub/new.wav"), false},
      {dir.File("a.wav"), dir.File("sub/a.wav"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first + " and " + c.second);
    FileIdentity first;
    FileIdentity second;
    ASSERT_TRUE(IdentifyFile(c.first, first));
    ASSERT_TRUE(IdentifyFile(c.second, second));
    EXPECT_EQ(first == second, c.same);
  }
  FileIdentity none;
  // With no existing folder there is nothing to identify the name by, so IdentifyFile returns
  // false.
  EXPECT_FALSE(IdentifyFile(dir.File("no/such/dir/x.wav"), none));
}
