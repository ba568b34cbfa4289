// The AAX render path allocates nothing: every allocation in this program is counted.
#include <gtest/gtest.h>

#include "AaxInstance.h"
#include "AaxModule.h"
#include "RecordingHost.h"
#include "counting_allocator.h"

TEST(AaxRender, RenderCallsAllocateNothing)
{
  aaxhost::RecordingHost host;
  std::unique_ptr<aaxhost::AaxModule> module;
  const evenlane::host::Status loaded = aaxhost::AaxModule::Load(EVENLANE_AAX_MODULE, &host, module);
  ASSERT_TRUE(loaded.IsOk()) << loaded.Message();
  std::string error;
  IACFPluginDefinition* definition = nullptr;
  ASSERT_EQ(module->RegisterPlugin(&definition), ACF_OK);
  const aaxhost::RecordingEffect& effect = *host.Collection().Effects().at(0).mDescriptor;
  // The count sees what the module allocates: making its parameters object allocates.
  const long beforeCreation = CountedAllocations();
  delete reinterpret_cast<AAX_CCreateEffectParametersProc>(effect.FindProcPtr(kAAX_ProcPtrID_Create_EffectParameters))();
  ASSERT_GT(CountedAllocations() - beforeCreation, 0);
  for (const aaxhost::RecordingComponent* component : effect.Components())
  {
    std::unique_ptr<aaxhost::AaxInstance> instance = aaxhost::AaxInstance::Create(effect, *component, 44100.f, error);
    ASSERT_NE(instance, nullptr) << error;
    std::vector<std::vector<float>> lines(4, std::vector<float>(2500, 0.25f));
    const std::vector<float*> inputs{lines[0].data(), lines[1].data()};
    const std::vector<float*> outputs{lines[2].data(), lines[3].data()};
    std::vector<float> sideChain(2500, 0.5f);
    const long before = CountedAllocations();
    // Blocks of several sizes, longer than the plug-in's pieces, with the side-chain coming and going.
    for (int32_t frames : {64, 2500, 1, 1024, 1025})
    {
      instance->Render(inputs, sideChain.data(), outputs, frames);
      instance->Render(inputs, nullptr, outputs, frames);
    }
    EXPECT_EQ(CountedAllocations() - before, 0);
  }
}
