/*
 * Declares how a plug-in builds one component. Each Add call ties a field index of the render
 * structure to one kind of data. The render callback is registered together with a property map
 * that this same descriptor made through NewPropertyMap.
 */
#pragma once
// One processing component of an effect: the fields of its render structure and its render callback.
#include "AAX.h"

class AAX_IPropertyMap;

class AAX_IComponentDescriptor
{
public:
  virtual ~AAX_IComponentDescriptor() = default;
  virtual AAX_Result AddAudioIn(AAX_CFieldIndex inFieldIndex) = 0;
  virtual AAX_Result AddAudioOut(AAX_CFieldIndex inFieldIndex) = 0;
  virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex inFieldIndex) = 0;
  virtual AAX_Result AddClock(AAX_CFieldIndex inFieldIndex) = 0;
  virtual AAX_Result AddSideChainIn(AAX_CFieldIndex inFieldIndex) = 0;
  virtual AAX_Result AddAuxOutputStem(AAX_CFieldIndex inFieldIndex, uint32_t inStemFormat, const char* inName) = 0;
  // inMeterIDs points to inMeterCount meter IDs for this one field.
  virtual AAX_Result AddMeters(AAX_CFieldIndex inFieldIndex, const AAX_CTypeID* inMeterIDs, uint32_t inMeterCount) = 0;
  virtual AAX_Result AddMIDINode(AAX_CFieldIndex inFieldIndex, AAX_EMIDINodeType inNodeType, const char* inNodeName,
                                 uint32_t inChannelMask) = 0;
  // The host makes a block of inDataSize bytes for this field, and the parameters object's
  // ResetFieldData fills it.
  virtual AAX_Result AddPrivateData(AAX_CFieldIndex inFieldIndex, int32_t inDataSize) = 0;
  // The map belongs to this descriptor.
  virtual AAX_IPropertyMap* NewPropertyMap() = 0;
  // inProperties is the map this descriptor returned from NewPropertyMap, filled before this call.
  virtual AAX_Result AddProcessProc_Native(AAX_CProcessProc inProcessProc, AAX_IPropertyMap* inProperties) = 0;
};
