// The VST3 module's entry: the module hooks, the plug-in factory with its one class, and the
// creation callback through which the host gets processors.

#include "config.h"

#include "IPlug_include_in_plug_hdr.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "public.sdk/source/main/moduleentry.h"
#include "public.sdk/source/main/pluginfactory.h"

using namespace Steinberg;

// The class ID's last two words are the maker and product codes, read big-endian.
static_assert(PLUG_MFR_ID == 0x5166726E && PLUG_UNIQUE_ID == 0x64657A69, "class ID words must be 'Qfrn' and 'dezi'");

bool InitModule() { return true; }

bool DeinitModule() { return true; }

static FUnknown* createInstance(void* /*context*/)
{
  return static_cast<Vst::IAudioProcessor*>(iplug::MakePlug(iplug::InstanceInfo()));
}

extern "C" SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory()
{
  if (gPluginFactory)
  {
    gPluginFactory->addRef();
    return gPluginFactory;
  }

  static const PFactoryInfo factoryInfo(PLUG_MFR, PLUG_URL_STR, PLUG_EMAIL_STR, PFactoryInfo::kUnicode);
  gPluginFactory = new CPluginFactory(factoryInfo);

  const FUID componentId(0xF2AEE70D, 0x00DE4F4E, PLUG_MFR_ID, PLUG_UNIQUE_ID);
  static const PClassInfo2 componentClass(componentId, PClassInfo::kManyInstances, kVstAudioEffectClass, PLUG_NAME,
                                          Vst::kSimpleModeSupported, VST3_SUBCATEGORY, "", PLUG_VERSION_STR,
                                          VST3_SDK_VERSION_STR);
  gPluginFactory->registerClass(&componentClass, createInstance, nullptr);
  return gPluginFactory;
}
