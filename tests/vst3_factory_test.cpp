// The module's entry and its plug-in factory, through the built module as a host loads it.

#include "vst3_module_fixture.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <array>
#include <cstdio>
#include <set>
#include <string>

using namespace Steinberg;

namespace {

const std::array<unsigned char, 16> kClassId = {0xF2, 0xAE, 0xE7, 0x0D, 0x00, 0xDE, 0x4F, 0x4E,
                                                0x51, 0x66, 0x72, 0x6E, 0x64, 0x65, 0x7A, 0x69};

// Compares all 16 bytes of a class ID with kClassId and reports the index of each mismatch, rather
// than stopping at the first one.
void ExpectClassId(const TUID cid) {
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(static_cast<unsigned char>(cid[i]), kClassId[i]) << "class ID byte " << i;
}

// Every byte after the text up to the field's end is zero.
template <size_t N>
void ExpectField(const char (&field)[N], const std::string& text) {
  // Building a std::string from the array reads up to the first zero byte, so a field holding a
  // longer or shorter text fails here before its padding is examined.
  EXPECT_EQ(std::string(field), text);
  // Starting at text.size() includes the terminator itself, so for an empty expected text every
  // byte of the field must be zero.
  for (size_t i = text.size(); i < N; ++i)
    ASSERT_EQ(field[i], 0) << "byte " << i << " after \"" << text << "\"";
}

} // namespace

class VST3FactoryTest : public ::testing::Test {
protected:
  // Stops each test before any call through the fixture's unchecked pointers when the library or
  // one of its three symbols is missing; dlerror has a reason only if dlopen or dlsym set one.
  void SetUp() override { ASSERT_TRUE(mModule.Loaded()) << dlerror(); }
  VST3Module mModule;
};

TEST_F(VST3FactoryTest, PublishesTheVendorAndExactlyOneClass) {
  // Each GetPluginFactory call hands the caller one reference, which the test gives back at the
  // end; a final release returning 0 shows that nothing else kept one.
  IPluginFactory* factory = mModule.GetPluginFactory();
  ASSERT_NE(factory, nullptr);
  PFactoryInfo info;
  ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
  ExpectField(info.vendor, "Quillfern");
  ExpectField(info.url, "https://quillfern.example/evenlane");
  ExpectField(info.email, "support@quillfern.example");
  EXPECT_EQ(info.flags, 16);
  ASSERT_EQ(factory->countClasses(), 1);

  // The smart pointer takes its own reference through queryInterface, so it is reset to null
  // before the final release, letting the count reach zero.
  FUnknownPtr<IPluginFactory2> factory2(factory);
  ASSERT_TRUE(factory2);
  PClassInfo2 c;
  ASSERT_EQ(factory2->getClassInfo2(0, &c), kResultOk);
  ExpectClassId(c.cid);
  EXPECT_EQ(c.cardinality, 0x7FFFFFFF);
  ExpectField(c.category, "Audio Module Class");
  ExpectField(c.name, "Evenlane");
  EXPECT_EQ(c.classFlags, 2u);
  ExpectField(c.subCategories, "Fx|Dynamics");
  ExpectField(c.vendor, "");
  ExpectField(c.version, "1.0.3");
  ExpectField(c.sdkVersion, "VST 3.7.2");

  // The older getClassInfo must report the same ID and name as the extended record.
  PClassInfo shortInfo;
  ASSERT_EQ(factory->getClassInfo(0, &shortInfo), kResultOk);
  ExpectClassId(shortInfo.cid);
  EXPECT_STREQ(shortInfo.name, "Evenlane");
  factory2 = FUnknownPtr<IPluginFactory2>(nullptr);
  EXPECT_EQ(factory->release(), 0u);
}

TEST_F(VST3FactoryTest, TheLiveFactoryIsSharedAndANewOneFollowsTheLastRelease) {
  IPluginFactory* first = mModule.GetPluginFactory();
  IPluginFactory* second = mModule.GetPluginFactory();
  // While a reference is held, a second call returns the same object with one more reference
  // instead of building another factory.
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->countClasses(), 1) << "the class is registered once per factory";
  EXPECT_EQ(second->release(), 1u) << "two calls, two references";
  EXPECT_EQ(first->release(), 0u);

  // After the count reached zero, a new call must build a working factory whose single class is
  // registered again, neither missing nor duplicated.
  IPluginFactory* fresh = mModule.GetPluginFactory();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->countClasses(), 1);
  PFactoryInfo info;
  ASSERT_EQ(fresh->getFactoryInfo(&info), kResultOk);
  EXPECT_STREQ(info.vendor, "Quillfern");
  PClassInfo c;
  ASSERT_EQ(fresh->getClassInfo(0, &c), kResultOk);
  ExpectClassId(c.cid);
  EXPECT_EQ(fresh->release(), 0u) << "a new factory starts with the caller's one reference";
}

TEST_F(VST3FactoryTest, EveryCreationYieldsADistinctProcessor) {
  IPluginFactory* factory = mModule.GetPluginFactory();
  PClassInfo c;
  ASSERT_EQ(factory->getClassInfo(0, &c), kResultOk);
  // The set catches repeated pointers, so three creations must give three different addresses.
  std::set<void*> instances;
  std::vector<Vst::IAudioProcessor*> processors;
  for (int i = 0; i < 3; ++i) {
    void* obj = nullptr;
    ASSERT_EQ(factory->createInstance(c.cid, Vst::IAudioProcessor::iid, &obj), kResultOk);
    ASSERT_NE(obj, nullptr);
    instances.insert(obj);
    processors.push_back(static_cast<Vst::IAudioProcessor*>(obj));
  }
  EXPECT_EQ(instances.size(), 3u);

  // One object answers as component and controller too, and goes with the last release through any of them.
  FUnknownPtr<Vst::IComponent> component(processors[0]);
  FUnknownPtr<Vst::IEditController> controller(processors[0]);
  ASSERT_TRUE(component);
  ASSERT_TRUE(controller);
  // The first processor also carries the references taken by the component and controller
  // pointers, so its release leaves 2; the others reach 0 and are destroyed.
  for (Vst::IAudioProcessor* processor : processors)
    EXPECT_EQ(processor->release(), processor == processors[0] ? 2u : 0u);
  // Resetting these pointers drops the last two references, so the first object is destroyed
  // through interfaces other than the one it was created through.
  component = FUnknownPtr<Vst::IComponent>(nullptr);
  controller = FUnknownPtr<Vst::IEditController>(nullptr);

  // Seeding the out pointer with a non-null value shows that a refused creation writes null into
  // it rather than leaving it untouched.
  void* obj = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->createInstance(FUID(1, 2, 3, 4), Vst::IAudioProcessor::iid, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(factory->release(), 0u);
}

TEST_F(VST3FactoryTest, QueriesWithoutAnAnswerPlaceOrAnIdAreRefused) {
  IPluginFactory* factory = mModule.GetPluginFactory();
  PClassInfo c;
  ASSERT_EQ(factory->getClassInfo(0, &c), kResultOk);
  void* obj = nullptr;
  ASSERT_EQ(factory->createInstance(c.cid, Vst::IAudioProcessor::iid, &obj), kResultOk);
  auto* processor = static_cast<Vst::IAudioProcessor*>(obj);

  // Both the factory and a created processor must refuse a null out pointer and a null interface
  // ID.
  for (FUnknown* unknown : {static_cast<FUnknown*>(factory), static_cast<FUnknown*>(processor)}) {
    EXPECT_EQ(unknown->queryInterface(FUnknown::iid, nullptr), kInvalidArgument);
    void* answer = reinterpret_cast<void*>(1);
    EXPECT_EQ(unknown->queryInterface(nullptr, &answer), kInvalidArgument);
    EXPECT_EQ(answer, nullptr);
  }
  // No refused query took a reference.
  EXPECT_EQ(processor->release(), 0u);
  EXPECT_EQ(factory->release(), 0u);
}

// Entry passes the library handle. Three entries come before any exit, so the three exits balance
// them.
TEST_F(VST3FactoryTest, ModuleHooksReturnTrueOnEveryCall) {
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(mModule.Entry());
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(mModule.Exit());
}

TEST_F(VST3FactoryTest, TheModuleExportsOnlyTheFactoryAndTheModuleEntries) {
  // Lists the defined symbols in the module's dynamic table with nm; the module path macro is a
  // string literal joined to the command at compile time.
  std::FILE* pipe = popen("nm -D --defined-only " EVENLANE_VST3_MODULE, "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> exported;
  char line[512];
  while (std::fgets(line, sizeof(line), pipe)) {
    char type = 0;
    // The %399s width below leaves room for the terminator in this 400-byte buffer, so names
    // longer than that are cut at 399 characters.
    char name[400] = {};
    // "address type name"
    if (std::sscanf(line, "%*s %c %399s", &type, name) == 2 && type != 'A')
      exported.insert(name);
  }
  // pclose returns nm's exit status, so an nm that fails makes the test fail even when it printed
  // nothing.
  ASSERT_EQ(pclose(pipe), 0);
  // Symbols of type A are absolute and are left out above; every other defined export must be one
  // of exactly these five names.
  EXPECT_EQ(exported, (std::set<std::string>{"GetPluginFactory", "ModuleEntry", "ModuleExit", "bundleEntry",
                                              "bundleExit"}));
  // dlsym confirms the same from the loader's side: neither the init hook nor the mangled C++
  // symbol can be reached by name.
  EXPECT_EQ(mModule.Symbol("InitModule"), nullptr);
  EXPECT_EQ(mModule.Symbol("_ZN5iplug8MakePlugERKNS_12InstanceInfoE"), nullptr);
}
