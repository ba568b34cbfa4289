/*
 * Records what a plug-in declares through the three AAX description interfaces, in plain vectors
 * that a report can read back. A collection makes effect descriptors, an effect makes component
 * descriptors, and a component makes the property maps that its native render callbacks point at.
 * Made objects sit in unique_ptr vectors, so each keeps its address while those vectors grow. That
 * keeps the plain pointers in the lists of added effects, components and callbacks valid as long
 * as the object that made them. Every object holds the one RecordingSession by reference, which
 * journals the calls and decides which of them fail.
 */
#pragma once
// The host's description objects, recording what a plug-in tells them. Each object owns the
// objects it makes; a failing call (see RecordingSession::FailOn) records nothing.
#include <memory>
#include <string>
#include <vector>

#include "AAX_ICollection.h"
#include "AAX_IComponentDescriptor.h"
#include "AAX_IEffectDescriptor.h"
#include "AAX_IPropertyMap.h"
#include "RecordingSession.h"

namespace aaxhost
{
// Holds one render callback's properties as ID and value pairs, in the order their IDs were first
// set.
class RecordingPropertyMap : public AAX_IPropertyMap
{
public:
  struct Property
  {
    AAX_EProperty mID;
    AAX_CPropertyValue mValue;
  };

  explicit RecordingPropertyMap(RecordingSession& session) : mSession(session) {}
  // A property set twice keeps its place and takes the later value.
  AAX_Result AddProperty(AAX_EProperty inProperty, AAX_CPropertyValue inValue) override;
  bool GetProperty(AAX_EProperty inProperty, AAX_CPropertyValue* outValue) const override;
  // The report lists the properties in this order.
  const std::vector<Property>& Properties() const { return mProperties; }

private:
  // A reference, so the session must outlive the map; RecordingHost declares its session before
  // its collection, which keeps that order there.
  RecordingSession& mSession;
  std::vector<Property> mProperties;
};

class RecordingComponent : public AAX_IComponentDescriptor
{
public:
  // A field of the render structure, e.g. kind "AudioIn" at index 0.
  struct Field
  {
    std::string mKind;
    AAX_CFieldIndex mIndex;
    int32_t mSize; // bytes of private data; 0 for the other kinds
  };
  // Records one AddMIDINode call; the name is held as its own std::string, not as the caller's
  // pointer.
  struct MIDINode
  {
    AAX_CFieldIndex mIndex;
    AAX_EMIDINodeType mType;
    std::string mName;
    // The report prints this mask in hex.
    uint32_t mMask;
  };
  struct Meters
  {
    AAX_CFieldIndex mIndex;
    // The report prints only how many IDs there are.
    std::vector<AAX_CTypeID> mIDs;
  };
  struct AuxOutputStem
  {
    AAX_CFieldIndex mIndex;
    // The layout index is in the upper 16 bits and the channel count in the lower 16, so stereo is
    // (1 << 16) | 2 = 0x00010002.
    uint32_t mStemFormat;
    std::string mName;
  };
  struct ProcessProc
  {
    AAX_CProcessProc mProc;
    // PrintComponent reads the callback's properties through this pointer.
    const RecordingPropertyMap* mProperties;
  };

  explicit RecordingComponent(RecordingSession& session) : mSession(session) {}

  AAX_Result AddAudioIn(AAX_CFieldIndex inFieldIndex) override;
  AAX_Result AddAudioOut(AAX_CFieldIndex inFieldIndex) override;
  AAX_Result AddAudioBufferLength(AAX_CFieldIndex inFieldIndex) override;
  AAX_Result AddClock(AAX_CFieldIndex inFieldIndex) override;
  AAX_Result AddSideChainIn(AAX_CFieldIndex inFieldIndex) override;
  AAX_Result AddAuxOutputStem(AAX_CFieldIndex inFieldIndex, uint32_t inStemFormat, const char* inName) override;
  AAX_Result AddMeters(AAX_CFieldIndex inFieldIndex, const AAX_CTypeID* inMeterIDs, uint32_t inMeterCount) override;
  AAX_Result AddMIDINode(AAX_CFieldIndex inFieldIndex, AAX_EMIDINodeType inNodeType, const char* inNodeName,
                         uint32_t inChannelMask) override;
  AAX_Result AddPrivateData(AAX_CFieldIndex inFieldIndex, int32_t inDataSize) override;
  // Maps made here stay owned by the component in mPropertyMaps.
  AAX_IPropertyMap* NewPropertyMap() override;
  AAX_Result AddProcessProc_Native(AAX_CProcessProc inProcessProc, AAX_IPropertyMap* inProperties) override;

  const std::vector<Field>& Fields() const { return mFields; }
  // The field of that kind, or null.
  const Field* FindField(const std::string& inKind) const;
  const std::vector<MIDINode>& MIDINodes() const { return mMIDINodes; }
  const std::vector<Meters>& MeterSets() const { return mMeters; }
  const std::vector<AuxOutputStem>& AuxOutputStems() const { return mAuxOutputStems; }
  const std::vector<ProcessProc>& ProcessProcs() const { return mProcessProcs; }

private:
  // The common path of the calls that add a plain field; inSize is the private-data size and 0 for
  // the other kinds.
  AAX_Result AddField(const char* inCall, const char* inKind, AAX_CFieldIndex inFieldIndex, int32_t inSize);

  RecordingSession& mSession;
  std::vector<Field> mFields;
  std::vector<MIDINode> mMIDINodes;
  std::vector<Meters> mMeters;
  std::vector<AuxOutputStem> mAuxOutputStems;
  std::vector<ProcessProc> mProcessProcs;
  std::vector<std::unique_ptr<RecordingPropertyMap>> mPropertyMaps;
};

class RecordingEffect : public AAX_IEffectDescriptor
{
public:
  struct ProcPtr
  {
    AAX_EProcPtrID mID;
    // Untyped; the report shows only the ID and what that ID is for.
    void* mProc;
  };

  explicit RecordingEffect(RecordingSession& session) : mSession(session) {}

  AAX_IComponentDescriptor* NewComponentDescriptor() override;
  AAX_Result AddComponent(AAX_IComponentDescriptor* inComponentDescriptor) override;
  AAX_Result AddName(const char* inPlugInName) override;
  AAX_Result AddCategory(uint32_t inCategory) override;
  AAX_Result AddProcPtr(void* inProcPtr, AAX_EProcPtrID inProcID) override;

  const std::vector<std::string>& Names() const { return mNames; }
  const std::vector<uint32_t>& Categories() const { return mCategories; }
  // The components added to the effect, in their order.
  const std::vector<const RecordingComponent*>& Components() const { return mComponents; }
  const std::vector<ProcPtr>& ProcPtrs() const { return mProcPtrs; }
  // The callback registered under the ID, or null.
  void* FindProcPtr(AAX_EProcPtrID inProcID) const;

private:
  RecordingSession& mSession;
  std::vector<std::string> mNames;
  std::vector<uint32_t> mCategories;
  std::vector<const RecordingComponent*> mComponents;
  std::vector<ProcPtr> mProcPtrs;
  // Owns what NewComponentDescriptor made, so such a component is freed only with the effect.
  std::vector<std::unique_ptr<RecordingComponent>> mMadeComponents;
};

class RecordingCollection : public AAX_ICollection
{
public:
  struct Effect
  {
    std::string mID;
    // Points at the descriptor the plug-in passed to AddEffect; the report dereferences it for
    // each effect.
    const RecordingEffect* mDescriptor;
  };

  explicit RecordingCollection(RecordingSession& session) : mSession(session) {}

  AAX_IEffectDescriptor* NewDescriptor() override;
  AAX_Result AddEffect(const char* inEffectID, AAX_IEffectDescriptor* inEffectDescriptor) override;
  AAX_Result SetManufacturerName(const char* inPackageManufacturer) override;
  AAX_Result AddPackageName(const char* inPackageName) override;
  AAX_Result SetPackageVersion(uint32_t inVersion) override;

  const std::vector<Effect>& Effects() const { return mEffects; }
  const std::vector<std::string>& PackageNames() const { return mPackageNames; }
  // Empty until set.
  const std::string& ManufacturerName() const { return mManufacturerName; }
  // A separate flag because 0 is itself a version: the report prints "not set" only while this is
  // false, and 0x00000000 once version 0 was set.
  bool HasPackageVersion() const { return mHasPackageVersion; }
  uint32_t PackageVersion() const { return mPackageVersion; }

private:
  RecordingSession& mSession;
  std::vector<Effect> mEffects;
  std::vector<std::string> mPackageNames;
  std::string mManufacturerName;
  bool mHasPackageVersion = false;
  uint32_t mPackageVersion = 0;
  std::vector<std::unique_ptr<RecordingEffect>> mMadeEffects;
};
} // namespace aaxhost
