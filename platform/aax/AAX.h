#pragma once
// Basic types of the AAX library stand-in: results, four-character IDs, stem formats,
// plug-in categories, MIDI node kinds and the context-field index of a render structure.
#include <cstddef>
#include <cstdint>

#include "AAX_Errors.h"

using AAX_Result = int32_t;
using AAX_CTypeID = uint32_t;         // four-character code, first character in the top byte
using AAX_CPropertyValue = int32_t;
using AAX_CFieldIndex = int32_t;       // index of a pointer-sized field in a render structure
using AAX_CTimestamp = int64_t;
using AAX_CSampleRate = float;

#define AAX_CALLBACK

// The ID a setup record carries when no ID was given.
constexpr AAX_CTypeID kAAX_NoTypeID = 'none';

// A stem format holds a layout index in its upper 16 bits and the channel count in its lower 16.
constexpr uint32_t AAX_STEM_FORMAT(int32_t layoutIndex, int32_t channels)
{
  return (static_cast<uint32_t>(layoutIndex) << 16) | (static_cast<uint32_t>(channels) & 0xFFFFu);
}
constexpr int32_t AAX_STEM_FORMAT_CHANNEL_COUNT(uint32_t stemFormat)
{
  return static_cast<int32_t>(stemFormat & 0xFFFFu);
}

enum AAX_EStemFormat : uint32_t
{
  AAX_eStemFormat_Mono = AAX_STEM_FORMAT(0, 1),
  AAX_eStemFormat_Stereo = AAX_STEM_FORMAT(1, 2),
  AAX_eStemFormat_LCR = AAX_STEM_FORMAT(2, 3),
  AAX_eStemFormat_Quad = AAX_STEM_FORMAT(4, 4),
  AAX_eStemFormat_5_0 = AAX_STEM_FORMAT(5, 5),
  AAX_eStemFormat_5_1 = AAX_STEM_FORMAT(6, 6),
  AAX_eStemFormat_7_0_DTS = AAX_STEM_FORMAT(11, 7),
  AAX_eStemFormat_7_1_DTS = AAX_STEM_FORMAT(12, 8),
  AAX_eStemFormat_7_1_2 = AAX_STEM_FORMAT(13, 10),
  AAX_eStemFormat_7_1_4 = AAX_STEM_FORMAT(26, 12),
  AAX_eStemFormat_None = AAX_STEM_FORMAT(-100, 0),
};

// Categories are bits; an effect may name several.
enum AAX_EPlugInCategory : uint32_t
{
  AAX_ePlugInCategory_Dynamics = 1 << 1,
};

enum AAX_EMIDINodeType : int32_t
{
  AAX_eMIDINodeType_LocalInput = 0,
  AAX_eMIDINodeType_LocalOutput = 1,
  AAX_eMIDINodeType_Global = 2,
  AAX_eMIDINodeType_Transport = 3,
};

// How the host is to treat an assertion report.
enum AAX_EAssertFlags : int32_t
{
  AAX_eAssertFlags_Log = 1,
};

// Every field of a render structure is pointer-sized, so its index is its offset in pointers.
#define AAX_FIELD_INDEX(aContextType, aMember) \
  static_cast<AAX_CFieldIndex>(offsetof(aContextType, aMember) / sizeof(void*))

// A component's audio entry: called with the render structures of a run of instances.
using AAX_CProcessProc = void (*)(void* const inInstancesBegin[], const void* inInstancesEnd);
