// The AAX deliverable as a host meets it: the built module loaded, registered and instantiated.
#include <gtest/gtest.h>

#include <elf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include "AaxInstance.h"
#include "AaxModule.h"
#include "IPlugAAXProbeSource.h"
#include "RecordingHost.h"
#include "aax_test_helpers.h"
#include "test_seed.h"

using aaxhost::AaxInstance;
using aaxhost::AaxModule;
using aaxhost::HostController;
using aaxhost::RecordingEffect;
using aaxhost::RecordingHost;

namespace
{
// Path of the built module, supplied by the build through EVENLANE_AAX_MODULE.
const std::string kModulePath = EVENLANE_AAX_MODULE;

// The names of the symbols a shared object defines for others to find.
std::set<std::string> ExportedSymbols(const std::string& path)
{
  // Reads the whole file into memory. A file shorter than an ELF64 header gives an empty set.
  std::ifstream file(path, std::ios::binary);
  const std::string image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::set<std::string> names;
  if (image.size() < sizeof(Elf64_Ehdr))
    return names;
  Elf64_Ehdr header;
  std::copy_n(image.data(), sizeof(header), reinterpret_cast<char*>(&header));
  // Walks the section headers from e_shoff in steps of e_shentsize and looks only at dynamic
  // symbol tables, the symbols the dynamic loader resolves.
  for (int i = 0; i < header.e_shnum; ++i)
  {
    Elf64_Shdr section;
    std::copy_n(image.data() + header.e_shoff + size_t(i) * header.e_shentsize, sizeof(section),
                reinterpret_cast<char*>(&section));
    if (section.sh_type != SHT_DYNSYM)
      continue;
    // sh_link of a dynamic symbol table is the index of its string table, and each st_name is an
    // offset into that table.
    Elf64_Shdr strings;
    std::copy_n(image.data() + header.e_shoff + size_t(section.sh_link) * header.e_shentsize, sizeof(strings),
                reinterpret_cast<char*>(&strings));
    for (size_t s = 0; s < section.sh_size / sizeof(Elf64_Sym); ++s)
    {
      Elf64_Sym symbol;
      std::copy_n(image.data() + section.sh_offset + s * sizeof(Elf64_Sym), sizeof(symbol),
                  reinterpret_cast<char*>(&symbol));
      const int binding = ELF64_ST_BIND(symbol.st_info);
      // Undefined symbols are imports and local ones are invisible to other objects, so only
      // defined global or weak symbols count as exports. For example, a referenced libc function
      // has SHN_UNDEF and is skipped.
      if (symbol.st_shndx != SHN_UNDEF && (binding == STB_GLOBAL || binding == STB_WEAK))
        names.insert(image.data() + strings.sh_offset + symbol.st_name);
    }
  }
  return names;
}

// A failed load is a non-fatal expectation that returns null, so callers assert on the pointer
// before using it.
std::unique_ptr<AaxModule> Load(RecordingHost& host)
{
  std::unique_ptr<AaxModule> module;
  const evenlane::host::Status loaded = AaxModule::Load(kModulePath, &host, module);
  EXPECT_TRUE(loaded.IsOk()) << loaded.Message();
  return module;
}

ACFRESULT Register(const AaxModule& module)
{
  // The returned definition is not used. Tests inspect what the host recorded.
  IACFPluginDefinition* definition = nullptr;
  return module.RegisterPlugin(&definition);
}

const RecordingEffect& TheEffect(const RecordingHost& host)
{
  // at(0) throws if no effect was registered, which is why tests first assert that the effect list
  // is not empty.
  return *host.Collection().Effects().at(0).mDescriptor;
}

AAX_CCreateEffectParametersProc ParametersCallback(const RecordingHost& host)
{
  // Finds the callback the effect registered under the parameters-creation id and casts it to its
  // callable type.
  return reinterpret_cast<AAX_CCreateEffectParametersProc>(
    TheEffect(host).FindProcPtr(kAAX_ProcPtrID_Create_EffectParameters));
}

AAX_CCreateEffectGUIProc GUICallback(const RecordingHost& host)
{
  return reinterpret_cast<AAX_CCreateEffectGUIProc>(TheEffect(host).FindProcPtr(kAAX_ProcPtrID_Create_EffectGUI));
}

// A loaded and registered module.
struct Registered
{
  // The host is declared before the module, so it exists when Load uses it. Members are destroyed
  // in reverse order, so the module goes before the host.
  RecordingHost host;
  std::unique_ptr<AaxModule> module = Load(host);

  // If loading failed, ACF_E_POINTER is compared against ACF_OK, so the expectation fails without
  // dereferencing a null module.
  Registered() { EXPECT_EQ(module ? Register(*module) : ACF_E_POINTER, ACF_OK); }
};
} // namespace

TEST(AaxModule, ExportsExactlyTheSevenEntryPoints)
{
  const std::set<std::string> expected{"ACFRegisterPlugin", "ACFRegisterComponent", "ACFGetClassFactory",
                                       "ACFCanUnloadNow",   "ACFStartup",           "ACFShutdown",
                                       "ACFGetSDKVersion"};
  // Set equality means any additional export, or a missing one, fails.
  EXPECT_EQ(ExportedSymbols(kModulePath), expected);
}

TEST(AaxModule, RegistersTheEffectAsDescribed)
{
  RecordingHost host;
  std::unique_ptr<AaxModule> module = Load(host);
  ASSERT_NE(module, nullptr);
  ASSERT_EQ(Register(*module), ACF_OK);
  aaxtest::ExpectEvenlaneDescription(host);
}

TEST(AaxModule, ACollectionWithoutDescriptorYieldsNullObjectAndNothingElse)
{
  RecordingHost host;
  // FailOn makes the named recording call return the given code. A failed NewDescriptor stops
  // registration after that single call, and the result is AAX_ERROR_NULL_OBJECT, not the injected
  // code, logged once.
  host.Session().FailOn("Collection::NewDescriptor", AAX_ERROR_INVALID_ARGUMENT);
  std::unique_ptr<AaxModule> module = Load(host);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(Register(*module), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(host.Session().Calls(), std::vector<std::string>{"Collection::NewDescriptor"});
  ASSERT_EQ(host.Services().TraceMessages().size(), 1u);
  EXPECT_EQ(host.Services().TraceMessages()[0].mMessage,
            "AAXRegisterPlugin exception caught: AAX_ERROR_NULL_OBJECT (-20004)");
}

TEST(AaxModule, AFailingCategoryLeavesNoEffectButTheMakerAndVersion)
{
  RecordingHost host;
  // When a category cannot be added, registration fails and no effect is recorded, yet the
  // manufacturer name and package version are still set. Every assert report carries the failed
  // check's text.
  host.Session().FailOn("Effect::AddCategory", AAX_ERROR_INVALID_ARGUMENT);
  std::unique_ptr<AaxModule> module = Load(host);
  ASSERT_NE(module, nullptr);
  EXPECT_NE(Register(*module), ACF_OK);
  EXPECT_TRUE(host.Collection().Effects().empty());
  EXPECT_EQ(host.Collection().ManufacturerName(), "Qfrn");
  EXPECT_EQ(host.Collection().PackageVersion(), 0x00010003u);
  ASSERT_FALSE(host.Services().AssertReports().empty());
  for (const auto& report : host.Services().AssertReports())
  {
    EXPECT_EQ(report.mNote, "err == AAX_SUCCESS");
    EXPECT_EQ(report.mFlags, 1);
  }
}

// Run under AddressSanitizer, this also shows that nothing the description made is leaked.
TEST(AaxModule, AResultErrorInsideAComponentIsLoggedAndEndsTheDescription)
{
  // A failure in each of these three calls raises inside the description and ends it. No effect,
  // manufacturer or version is recorded, no proc pointer is added, and one trace carries the
  // injected code.
  for (const char* call : {"Component::AddSideChainIn", "PropertyMap::AddProperty", "Effect::AddComponent"})
  {
    RecordingHost host;
    host.Session().FailOn(call, AAX_ERROR_INVALID_ARGUMENT);
    std::unique_ptr<AaxModule> module = Load(host);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(Register(*module), AAX_ERROR_INVALID_ARGUMENT) << call;
    EXPECT_TRUE(host.Collection().Effects().empty()) << call;
    EXPECT_TRUE(host.Collection().ManufacturerName().empty()) << call;
    EXPECT_FALSE(host.Collection().HasPackageVersion()) << call;
    const std::vector<std::string>& calls = host.Session().Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Effect::AddProcPtr"), 0) << call;
    ASSERT_EQ(host.Services().TraceMessages().size(), 1u) << call;
    EXPECT_EQ(host.Services().TraceMessages()[0].mMessage,
              "AAXRegisterPlugin exception caught: AAX_ERROR_INVALID_ARGUMENT (-20008)");
  }
}

TEST(AaxModule, EachComponentRendersItsInputDelayedByTheReportedLatency)
{
  RecordingHost host;
  std::unique_ptr<AaxModule> module = Load(host);
  ASSERT_NE(module, nullptr);
  ASSERT_EQ(Register(*module), ACF_OK);
  // A fresh seed each run drives the noise.
  const TestSeed seed(std::random_device{}());
  std::mt19937 random(seed.Value());
  std::uniform_real_distribution<float> noise(-0.25f, 0.25f);
  // Every registered component is instantiated at 48000 Hz and must report a latency of 590
  // frames.
  for (const aaxhost::RecordingComponent* component : TheEffect(host).Components())
  {
    std::string error;
    std::unique_ptr<AaxInstance> instance = AaxInstance::Create(TheEffect(host), *component, 48000.f, error);
    ASSERT_NE(instance, nullptr) << error;
    ASSERT_EQ(instance->Latency(), 590);
    // Blocks longer than the plug-in's own piece size are split without a seam.
    const int32_t frames = 3000;
    std::vector<std::vector<float>> in(size_t(instance->NumInputChannels()), std::vector<float>(frames));
    // Outputs are prefilled with 9, so any frame the render leaves unwritten fails the checks
    // below.
    std::vector<std::vector<float>> out(size_t(instance->NumOutputChannels()), std::vector<float>(frames, 9.f));
    std::vector<float*> inPtrs, outPtrs;
    for (auto& line : in)
    {
      std::generate(line.begin(), line.end(), [&] { return noise(random); });
      inPtrs.push_back(line.data());
    }
    for (auto& line : out)
      outPtrs.push_back(line.data());
    // Rendered without a side-chain.
    instance->Render(inPtrs, nullptr, outPtrs, frames);
    for (size_t c = 0; c < out.size(); ++c)
    {
      // The first 590 frames must be exactly zero. Each later frame i must match input frame i -
      // 590 within 1e-5; for example, output frame 590 matches input frame 0.
      for (int32_t i = 0; i < 590; ++i)
        ASSERT_EQ(out[c][size_t(i)], 0.f) << "channel " << c << " frame " << i;
      for (int32_t i = 590; i < frames; ++i)
        ASSERT_NEAR(out[c][size_t(i)], in[c][size_t(i - 590)], 1e-5f) << "channel " << c << " frame " << i;
    }
  }
}

TEST(AaxModule, TheLatencyFollowsTheRateTier)
{
  Registered r;
  ASSERT_FALSE(r.host.Collection().Effects().empty());
  const struct
  {
    float rate;
    int32_t latency;
  } tiers[] = {{44100.f, 590}, {88199.f, 590}, {88200.f, 1140}, {96000.f, 1140}, {176400.f, 2240}, {192000.f, 2240}};
  for (const auto& tier : tiers)
  {
    std::string error;
    std::unique_ptr<AaxInstance> instance =
      AaxInstance::Create(TheEffect(r.host), *TheEffect(r.host).Components().at(1), tier.rate, error);
    ASSERT_NE(instance, nullptr) << error;
    EXPECT_EQ(instance->Latency(), tier.latency) << tier.rate;
  }
}

TEST(AaxModule, TheParametersObjectRefusesAnUnusableSetup)
{
  Registered r;
  ASSERT_FALSE(r.host.Collection().Effects().empty());
  const struct
  {
    float rate;
    uint32_t in, out;
  } refused[] = {{0.f, 0x00010002, 0x00010002},         {-48000.f, 0x00010002, 0x00010002},
                 {NAN, 0x00010002, 0x00010002},         {INFINITY, 0x00010002, 0x00010002},
                 {48000.f, 0x00020003, 0x00020003},     {48000.f, 0x00000001, 0x00010002},
                 {48000.f, 0xFF9C0000, 0xFF9C0000}};
  for (const auto& setup : refused)
  {
    // A fresh parameters object for each setup, so one refusal cannot affect the next.
    std::unique_ptr<AAX_IEffectParameters> parameters(ParametersCallback(r.host)());
    ASSERT_NE(parameters, nullptr);
    HostController controller(setup.rate, setup.in, setup.out);
    EXPECT_EQ(parameters->Initialize(&controller), AAX_ERROR_INVALID_ARGUMENT) << setup.rate << " " << setup.in;
    // A refused setup reports no latency to the controller.
    EXPECT_EQ(controller.SignalLatency(), 0);
  }
  std::unique_ptr<AAX_IEffectParameters> parameters(ParametersCallback(r.host)());
  // A missing controller is refused with a different code.
  EXPECT_EQ(parameters->Initialize(nullptr), AAX_ERROR_NULL_ARGUMENT);
}

TEST(AaxModule, ThePrivateDataFieldIsTheOnlyOneTheParametersObjectFills)
{
  Registered r;
  ASSERT_FALSE(r.host.Collection().Effects().empty());
  std::unique_ptr<AAX_IEffectParameters> parameters(ParametersCallback(r.host)());
  const aaxhost::RecordingComponent::Field* privateData = TheEffect(r.host).Components().at(0)->FindField("PrivateData");
  ASSERT_NE(privateData, nullptr);
  void* block[2] = {nullptr, nullptr};
  // An index one below the field, a size one too large, and a null block are each refused, and
  // they leave block[0] untouched. Only the exact index and size succeed and write a non-null
  // pointer into block[0].
  EXPECT_EQ(parameters->ResetFieldData(privateData->mIndex - 1, block, uint32_t(privateData->mSize)),
            AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(parameters->ResetFieldData(privateData->mIndex, block, uint32_t(privateData->mSize) + 1),
            AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(parameters->ResetFieldData(privateData->mIndex, nullptr, uint32_t(privateData->mSize)),
            AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(block[0], nullptr);
  EXPECT_EQ(parameters->ResetFieldData(privateData->mIndex, block, uint32_t(privateData->mSize)), AAX_SUCCESS);
  EXPECT_NE(block[0], nullptr);
}

TEST(AaxModule, ARenderCallPassesOverMissingInstanceContexts)
{
  Registered r;
  ASSERT_FALSE(r.host.Collection().Effects().empty());
  // The first render callback registered by the first component.
  const AAX_CProcessProc render = TheEffect(r.host).Components().at(0)->ProcessProcs().at(0).mProc;
  ASSERT_NE(render, nullptr);
  void* const instances[2] = {nullptr, nullptr};
  // Both instance pointers are null, and the second argument points one past the end of the
  // instance array.
  render(instances, instances + 2); // reaching the next line is the check
  SUCCEED();
}

TEST(AaxModule, TheGUIObjectTakesAParametersObject)
{
  Registered r;
  ASSERT_FALSE(r.host.Collection().Effects().empty());
  std::unique_ptr<AAX_IEffectParameters> parameters(ParametersCallback(r.host)());
  // Each call to the GUI callback makes a distinct object. Initialize requires a non-null
  // parameters object.
  ACFPtr<AAX_IEffectGUI> gui(GUICallback(r.host)());
  ACFPtr<AAX_IEffectGUI> other(GUICallback(r.host)());
  ASSERT_NE(gui, nullptr);
  EXPECT_NE(gui, other);
  EXPECT_EQ(gui->Initialize(nullptr), AAX_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(gui->Initialize(parameters.get()), AAX_SUCCESS);
}

// A stand-in host holds the editor's probe through its source, an answer of the GUI object counted
// with it, and may release the plug-in and the GUI object in either order: the probe stays while
// held, and answers nothing once the plug-in is gone, nor does the GUI object.
TEST(AaxModule, TheProbeIsHeldWithTheGUIObjectAndForgetsAGonePlugIn)
{
  Registered r;
  ASSERT_FALSE(r.host.Collection().Effects().empty());
  std::unique_ptr<AAX_IEffectParameters> parameters(ParametersCallback(r.host)());
  ACFPtr<AAX_IEffectGUI> gui(GUICallback(r.host)());
  ASSERT_EQ(gui->Initialize(parameters.get()), AAX_SUCCESS);
  void* answer = nullptr;
  ASSERT_EQ(gui->QueryInterface(iplug::igraphics::kIGraphicsProbeACFID, &answer), ACF_OK);
  ACFPtr<iplug::IPlugAAXProbeSource> source(static_cast<iplug::IPlugAAXProbeSource*>(answer));
  // AddRef returns 3: one reference for gui, one for the held answer, and one for this call, which
  // Release then undoes.
  EXPECT_EQ(gui->AddRef(), 3u) << "the answer holds a reference";
  gui->Release();
  iplug::igraphics::IGraphicsProbe* probe = source->GetProbe();
  ASSERT_NE(probe, nullptr);
  ASSERT_TRUE(probe->OpenHeadless());
  EXPECT_GT(probe->NControls(), 0);

  // Destroying the parameters object empties the probe and stops it from opening. The GUI object
  // then answers GetViewSize with AAX_ERROR_NULL_OBJECT, while TimerWakeup still succeeds.
  parameters.reset();
  EXPECT_EQ(probe->NControls(), 0);
  EXPECT_FALSE(probe->OpenHeadless());
  AAX_Point size;
  EXPECT_EQ(gui->GetViewSize(&size), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(gui->TimerWakeup(), AAX_SUCCESS);
  gui.reset();
  // The source still holds the GUI object, so the module must stay loaded until the source is
  // released.
  EXPECT_EQ(r.module->CanUnloadNow(), ACF_FALSE) << "the GUI object lives while its answer is held";
  EXPECT_EQ(source->GetProbe(), probe);
  // Idle runs on a probe whose plug-in is gone.
  probe->Idle();
  source.reset();
  EXPECT_EQ(r.module->CanUnloadNow(), ACF_OK);
}

TEST(AaxModule, TheModuleCanBeUnloadedOnlyWhenEveryObjectItMadeIsGone)
{
  Registered r;
  ASSERT_FALSE(r.host.Collection().Effects().empty());
  EXPECT_EQ(r.module->CanUnloadNow(), ACF_OK);
  // Each parameters object and the GUI object count as live. Unloading is allowed only once the
  // last one, `second`, is destroyed.
  std::unique_ptr<AAX_IEffectParameters> first(ParametersCallback(r.host)());
  std::unique_ptr<AAX_IEffectParameters> second(ParametersCallback(r.host)());
  ACFPtr<AAX_IEffectGUI> gui(GUICallback(r.host)());
  EXPECT_NE(first, second);
  EXPECT_EQ(r.module->CanUnloadNow(), ACF_FALSE);
  first.reset();
  gui.reset();
  EXPECT_EQ(r.module->CanUnloadNow(), ACF_FALSE);
  second.reset();
  EXPECT_EQ(r.module->CanUnloadNow(), ACF_OK);
}

TEST(AaxModule, OffersNoClassFactoryNorComponentsAndReportsItsLibraryVersion)
{
  Registered r;
  void* factory = &r.host;
  // The out pointers start non-null to show that the unimplemented calls clear them. The reported
  // library version must equal 0x00020600.
  EXPECT_EQ(r.module->GetClassFactory(1, 2, &factory), ACF_E_NOTIMPL);
  EXPECT_EQ(factory, nullptr);
  IACFComponentDefinition* component = reinterpret_cast<IACFComponentDefinition*>(&r.host);
  EXPECT_EQ(r.module->RegisterComponent(0, &component), ACF_E_NOTIMPL);
  EXPECT_EQ(component, nullptr);
  acfUInt64 version = 0;
  EXPECT_EQ(r.module->GetSDKVersion(&version), ACF_OK);
  EXPECT_EQ(version, 0x00020600u);
}
