// The load and unload entries run the module hooks only for the first load and the last unload.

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
  EXPECT_FALSE(bundleExit()) << "an exit without an entry is refused";
  EXPECT_EQ(gDeinits, 0);

  EXPECT_TRUE(bundleEntry(nullptr));
  EXPECT_TRUE(bundleEntry(nullptr));
  EXPECT_EQ(gInits, 1);
  EXPECT_TRUE(bundleExit());
  EXPECT_EQ(gDeinits, 0);
  EXPECT_TRUE(bundleExit());
  EXPECT_EQ(gDeinits, 1);
  EXPECT_FALSE(bundleExit());
  EXPECT_EQ(gDeinits, 1);

  gInitResult = false;
  EXPECT_FALSE(bundleEntry(nullptr)) << "the hook's refusal is the load's result";
  EXPECT_EQ(gInits, 2);
  EXPECT_TRUE(bundleExit());
}
