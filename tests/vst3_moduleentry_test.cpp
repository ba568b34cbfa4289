// The load and unload entries run the module hooks only for the first load and the last unload;
// the Linux names and the bundle names are one pair of entries sharing one count.

#include "public.sdk/source/main/moduleentry.h"

#include <gtest/gtest.h>

namespace {
int gInits = 0;
int gDeinits = 0;
bool gInitResult = true;
} // namespace

bool InitModule() {
  ++gInits;
  return gInitResult;
}

bool DeinitModule() {
  ++gDeinits;
  return true;
}

TEST(ModuleEntryTest, HooksRunOnFirstEntryAndLastExitOnly) {
  const struct {
    const char* names;
    ModuleEntryFunc entry;
    ModuleExitFunc exit;
  } pairs[] = {{"ModuleEntry/ModuleExit", ModuleEntry, ModuleExit}, {"bundleEntry/bundleExit", bundleEntry, bundleExit}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.names);
    gInits = gDeinits = 0;
    gInitResult = true;
    EXPECT_FALSE(p.exit()) << "an exit without an entry is refused";
    EXPECT_EQ(gDeinits, 0);

    EXPECT_TRUE(p.entry(nullptr));
    EXPECT_TRUE(p.entry(nullptr));
    EXPECT_EQ(gInits, 1);
    EXPECT_TRUE(p.exit());
    EXPECT_EQ(gDeinits, 0);
    EXPECT_TRUE(p.exit());
    EXPECT_EQ(gDeinits, 1);
    EXPECT_FALSE(p.exit());
    EXPECT_EQ(gDeinits, 1);

    gInitResult = false;
    EXPECT_FALSE(p.entry(nullptr)) << "the hook's refusal is the load's result";
    EXPECT_EQ(gInits, 2);
    EXPECT_TRUE(p.exit());
  }
}

TEST(ModuleEntryTest, BothNamesShareOneCountOfLoads) {
  gInits = gDeinits = 0;
  gInitResult = true;
  EXPECT_TRUE(ModuleEntry(nullptr));
  EXPECT_TRUE(bundleEntry(nullptr));
  EXPECT_EQ(gInits, 1);
  EXPECT_TRUE(bundleExit());
  EXPECT_EQ(gDeinits, 0) << "the Linux entry still holds the module";
  EXPECT_TRUE(ModuleExit());
  EXPECT_EQ(gDeinits, 1);
  EXPECT_FALSE(bundleExit());
}
