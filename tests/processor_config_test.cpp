/*
 * Checks the identity, capabilities, editor size limits and channel layouts reported by an
 * instance from the factory, and that instances can be built and destroyed without any processing.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Evenlane.h"

// Built twice, once on each format class: only the bundle identifier differs.
TEST(ProcessorConfig, IdentityReachesTheFramework)
{
  std::unique_ptr<iplug::Plugin> plug(iplug::MakePlug(iplug::InstanceInfo()));
  EXPECT_EQ(plug->NParams(), 25);
  EXPECT_EQ(plug->NPresets(), 19);
  EXPECT_STREQ(plug->GetPluginName(), "Evenlane");
  EXPECT_STREQ(plug->GetProductName(), "Evenlane");
  EXPECT_STREQ(plug->GetMfrName(), "Quillfern");
  // The packed version and its string must agree: 0x00010003 reads as 1.0.3.
  EXPECT_EQ(plug->GetPluginVersion(), 0x00010003);
  WDL_String version;
  plug->GetPluginVersionStr(version);
  EXPECT_STREQ(version.Get(), "v1.0.3");
  EXPECT_EQ(plug->GetUniqueID(), 0x64657A69);
  EXPECT_EQ(plug->GetMfrID(), 0x5166726E);
  EXPECT_EQ(plug->GetLatency(), 0);
  EXPECT_FALSE(plug->DoesMIDIIn());
  EXPECT_FALSE(plug->DoesMIDIOut());
  EXPECT_FALSE(plug->DoesMPE());
  EXPECT_FALSE(plug->DoesStateChunks());
  EXPECT_FALSE(plug->IsInstrument());
  EXPECT_TRUE(plug->HasUI());
  EXPECT_FALSE(plug->GetHostResizeEnabled());
  // The limits are half and twice the default size: 972/2 = 486, 972·2 = 1944, 223·2 = 446, and
  // 223/2 truncates to 111.
  EXPECT_EQ(plug->GetEditorWidth(), 972);
  EXPECT_EQ(plug->GetEditorHeight(), 223);
  EXPECT_EQ(plug->GetMinWidth(), 486);
  EXPECT_EQ(plug->GetMaxWidth(), 1944);
  EXPECT_EQ(plug->GetMinHeight(), 111);
  EXPECT_EQ(plug->GetMaxHeight(), 446);
  EXPECT_EQ(plug->NIOConfigs(), 5);
  // Up to four inputs against two outputs, across the five channel configurations.
  EXPECT_EQ(plug->MaxNChannels(iplug::kInput), 4);
  EXPECT_EQ(plug->MaxNChannels(iplug::kOutput), 2);
#if defined VST3_API
  EXPECT_STREQ(plug->GetBundleID(), "com.Quillfern.vst3.Evenlane");
#else
  EXPECT_STREQ(plug->GetBundleID(), "");
#endif
}

TEST(ProcessorConfig, DestroyedWithoutEverProcessing)
{
  // Three create-and-destroy cycles with no reset or block in between; each default preset chunk
  // is 25 parameters of 8 bytes.
  for (int i = 0; i < 3; ++i)
  {
    std::unique_ptr<iplug::Plugin> plug(iplug::MakePlug(iplug::InstanceInfo()));
    EXPECT_EQ(plug->GetPreset(0)->mChunk.Size(), 25 * 8);
  }
}
