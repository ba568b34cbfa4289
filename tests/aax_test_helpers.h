/*
 * Reads back from the recording AAX host what a plug-in registered, turning host-side records into
 * plain values that tests compare whole. PropertiesOf flattens one component's render-callback
 * properties into an ID-to-value map. The registration check uses it per component, alongside the
 * effect's names, categories, MIDI nodes, fields and proc pointers.
 */
#pragma once
// Reading what a plug-in told the recording AAX host.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "RecordingHost.h"

namespace aaxtest
{
// The properties handed with the component's one render callback, by ID.
inline std::map<int32_t, int32_t> PropertiesOf(const aaxhost::RecordingComponent& component)
{
  // Empty unless there is exactly one render callback, so any non-empty expected map then fails
  // instead of the code indexing a missing entry.
  std::map<int32_t, int32_t> properties;
  if (component.ProcessProcs().size() == 1)
    for (const aaxhost::RecordingPropertyMap::Property& p : component.ProcessProcs()[0].mProperties->Properties())
      properties[p.mID] = p.mValue;
  return properties;
}

// Everything a host learns from Evenlane's successful registration.
inline void ExpectEvenlaneDescription(const aaxhost::RecordingHost& host)
{
  const aaxhost::RecordingCollection& collection = host.Collection();
  ASSERT_EQ(collection.Effects().size(), 1u);
  EXPECT_EQ(collection.Effects()[0].mID, "com.Quillfern.aax.Evenlane");
  const aaxhost::RecordingEffect& effect = *collection.Effects()[0].mDescriptor;

  EXPECT_EQ(effect.Names(), (std::vector<std::string>{"Evenlane", "Evenlane"}));
  EXPECT_EQ(collection.PackageNames(), (std::vector<std::string>{"Evenlane", "Evenlane"}));
  EXPECT_EQ(effect.Categories(), std::vector<uint32_t>{2});
  EXPECT_EQ(collection.ManufacturerName(), "Qfrn");
  ASSERT_TRUE(collection.HasPackageVersion());
  EXPECT_EQ(collection.PackageVersion(), 0x00010003u);

  // Configurations 1.1-1, 2.1-2 and 2.2-2 get no component of their own.
  ASSERT_EQ(effect.Components().size(), 2u);
  // Per component, one stem format feeds both 51 and 52, while the native ID (13) and AudioSuite
  // ID (14) differ.
  const struct
  {
    int32_t stemFormat, nativeID, audioSuiteID;
  } expected[] = {{0x00000001, 0x49454631, 0x49454131}, {0x00010002, 0x49454632, 0x49454132}};
  for (size_t k = 0; k < 2; k++)
  {
    const aaxhost::RecordingComponent& component = *effect.Components()[k];
    // Beyond the base set come 14, 116 and 306, the IDs the setup-record tests tie to the
    // AudioSuite ID, side-chain and transport.
    const std::map<int32_t, int32_t> properties{
      {11, 0x5166726E}, {12, 0x64657A69},            {13, expected[k].nativeID}, {14, expected[k].audioSuiteID},
      {51, expected[k].stemFormat}, {52, expected[k].stemFormat}, {56, 0}, {60, 1}, {116, 1}, {300, 1}, {306, 1}};
    EXPECT_EQ(PropertiesOf(component), properties) << "component " << k;
    // The side-chain field accompanies property 116.
    EXPECT_NE(component.FindField("SideChainIn"), nullptr) << "component " << k;
    // Only the transport node, although the input and output MIDI node names are filled in.
    ASSERT_EQ(component.MIDINodes().size(), 1u) << "component " << k;
    EXPECT_EQ(component.MIDINodes()[0].mType, AAX_eMIDINodeType_Transport);
    EXPECT_EQ(component.MIDINodes()[0].mName, "Transport");
    EXPECT_EQ(component.MIDINodes()[0].mMask, 0xFFFFu);
    EXPECT_TRUE(component.MeterSets().empty());
    EXPECT_TRUE(component.AuxOutputStems().empty());
    EXPECT_EQ(component.ProcessProcs().size(), 1u);
  }

  // One proc pointer per component, with IDs 0 and 1 in order.
  ASSERT_EQ(effect.ProcPtrs().size(), 2u);
  EXPECT_EQ(effect.ProcPtrs()[0].mID, 0);
  EXPECT_EQ(effect.ProcPtrs()[1].mID, 1);
  // A clean registration leaves no assert reports and no trace messages.
  EXPECT_TRUE(host.Services().AssertReports().empty());
  EXPECT_TRUE(host.Services().TraceMessages().empty());
}
} // namespace aaxtest
