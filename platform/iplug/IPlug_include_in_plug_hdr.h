#pragma once
// Included first by the plug-in's header: picks the format class named by the
// build's API macro as iplug::Plugin and builds the configuration from config.h.

#include "config.h"

#if defined VST3_API
  #include "IPlugVST3.h"
  #define BUNDLE_ID BUNDLE_DOMAIN "." BUNDLE_MFR ".vst3." BUNDLE_NAME
namespace iplug
{
using Plugin = IPlugVST3;
}
#elif defined AAX_API
  #include "IPlugAAX.h"
  #include "windows.h"
  #define BUNDLE_ID ""
// The module's instance handle, stored by its DLL entry point (IPlug_include_in_plug_src.h).
extern HINSTANCE gHINSTANCE;
namespace iplug
{
using Plugin = IPlugAAX;
}
#else
  #error "define VST3_API or AAX_API"
#endif

// The configuration record of this plug-in from its compiled identity.
#define MakeConfig(nParams, nPresets)                                                                       \
  iplug::Config                                                                                             \
  {                                                                                                         \
    nParams, nPresets, PLUG_CHANNEL_IO, PLUG_NAME, PLUG_NAME, PLUG_MFR, PLUG_VERSION_HEX, PLUG_UNIQUE_ID,    \
      PLUG_MFR_ID, PLUG_LATENCY, PLUG_DOES_MIDI_IN != 0, PLUG_DOES_MIDI_OUT != 0, PLUG_DOES_MPE != 0,        \
      PLUG_DOES_STATE_CHUNKS != 0, PLUG_TYPE, PLUG_HAS_UI != 0, PLUG_WIDTH, PLUG_HEIGHT, PLUG_MIN_WIDTH,      \
      PLUG_MAX_WIDTH, PLUG_MIN_HEIGHT, PLUG_MAX_HEIGHT, PLUG_HOST_RESIZE != 0, BUNDLE_ID                     \
  }
