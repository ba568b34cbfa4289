#pragma once
// Compiled configuration of Evenlane: the one place for its identity values.
// The processor, the VST3 factory and the AAX description all read them from here.

#define PLUG_NAME "Evenlane"
#define PLUG_MFR "Quillfern"
#define PLUG_VERSION_HEX 0x00010003
#define PLUG_VERSION_STR "1.0.3"
#define PLUG_UNIQUE_ID 'dezi'
#define PLUG_MFR_ID 'Qfrn'
#define PLUG_URL_STR "https://quillfern.example/evenlane"
#define PLUG_EMAIL_STR "support@quillfern.example"
#define PLUG_COPYRIGHT_STR "Copyright 2026 Quillfern"
#define PLUG_CLASS_NAME Evenlane

#define BUNDLE_NAME "Evenlane"
#define BUNDLE_MFR "Quillfern"
#define BUNDLE_DOMAIN "com"

#define PLUG_CHANNEL_IO "1-1 1.1-1 2-2 2.1-2 2.2-2"

#define PLUG_LATENCY 0
#define PLUG_TYPE 0
#define PLUG_DOES_MIDI_IN 0
#define PLUG_DOES_MIDI_OUT 0
#define PLUG_DOES_MPE 0
#define PLUG_DOES_STATE_CHUNKS 0
#define PLUG_HAS_UI 1
#define PLUG_WIDTH 972
#define PLUG_HEIGHT 223
#define PLUG_MIN_WIDTH 486
#define PLUG_MAX_WIDTH 1944
#define PLUG_MIN_HEIGHT 111
#define PLUG_MAX_HEIGHT 446
#define PLUG_FPS 60
#define PLUG_SHARED_RESOURCES 0
#define SHARED_RESOURCES_SUBPATH "Evenlane"
#define PLUG_HOST_RESIZE 0

#define VST3_SUBCATEGORY "Fx|Dynamics"
#define VST3_SDK_VERSION_STR "VST 3.7.2"

#define AAX_TYPE_IDS 'IEF1', 'IEF2'
#define AAX_TYPE_IDS_AUDIOSUITE 'IEA1', 'IEA2'
#define AAX_PLUG_MFR_STR "Qfrn"
#define AAX_PLUG_NAME_STR "Evenlane\nEvenlane"
#define AAX_PLUG_CATEGORY 2 // dynamics
#define AAX_DOES_AUDIOSUITE 1

#define DEFAULT_FONT "Poppins-Medium"
#define DEFAULT_TEXT_SIZE 17

// Four-character codes are big-endian numbers; the factory and the AAX description rely on it.
static_assert(PLUG_UNIQUE_ID == 0x64657A69, "product code must spell 'dezi'");
static_assert(PLUG_MFR_ID == 0x5166726E, "maker code must spell 'Qfrn'");
