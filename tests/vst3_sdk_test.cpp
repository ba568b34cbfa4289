// The component-model stand-in: IDs, records, the factory, streams and parameter queues.

#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstunits.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/main/pluginfactory.h"
#include "public.sdk/source/vst/hosting/parameterchanges.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>

using namespace Steinberg;

// The four 32-bit words passed to the constructor come back from toTUID in the order given, each
// with its most significant byte first. getLong returns them unchanged, by word index.
TEST(FUIDTest, WordsAreStoredMostSignificantByteFirst) {
  const FUID id(0x01234567, 0x89ABCDEF, 0x00FF00FF, 0x80000001);
  const std::array<unsigned char, 16> expected = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                                                  0x00, 0xFF, 0x00, 0xFF, 0x80, 0x00, 0x00, 0x01};
  // Each byte is cast to unsigned char, so a byte at or above 0x80 compares as its value and not
  // as a negative char.
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(static_cast<unsigned char>(id.toTUID()[i]), expected[i]) << "byte " << i;
  EXPECT_EQ(id.getLong(0), 0x01234567u);
  EXPECT_EQ(id.getLong(3), 0x80000001u);
  // Converting to the 16-byte form and back gives an equal id. Changing only the lowest bit of the
  // last word makes the ids unequal.
  EXPECT_EQ(FUID::fromTUID(id.toTUID()), id);
  EXPECT_NE(FUID(0x01234567, 0x89ABCDEF, 0x00FF00FF, 0x80000002), id);
  // A default-constructed id is not valid.
  EXPECT_FALSE(FUID().isValid());
}

namespace {

// Formats the id's 16 bytes as 32 uppercase hex digits, two per byte in storage order, so the
// result compares directly with the strings in the table below.
std::string Hex(const FUID& id) {
  std::string text;
  for (char8 byte : id.toTUID()) {
    char pair[3];
    // pair holds two digits and the terminator. The cast keeps a byte such as 0xC0 from widening
    // to a negative int, which would print as eight digits.
    std::snprintf(pair, sizeof(pair), "%02X", static_cast<unsigned char>(byte));
    text += pair;
  }
  return text;
}

} // namespace

// A host finds every interface by these published IDs; on Linux the bytes read as the hex string.
TEST(InterfaceIdTest, EveryInterfaceHasItsPublishedId) {
  // The name only labels a failing check; iid and hex are what is compared.
  const struct {
    const char* name;
    FUID iid;
    const char* hex;
  } cases[] = {
      {"FUnknown", FUnknown::iid, "0000000000000000C000000000000046"},
      {"IPluginBase", IPluginBase::iid, "22888DDB156E45AE8358B34808190625"},
      {"IPluginFactory", IPluginFactory::iid, "7A4D811C52114A1FAED9D2EE0B43BF9F"},
      {"IPluginFactory2", IPluginFactory2::iid, "0007B650F24B4C0BA464EDB9F00B2ABB"},
      {"IBStream", IBStream::iid, "C3BF6EA2309947529B6BF9901EE33E9B"},
      {"IComponent", Vst::IComponent::iid, "E831FF31F2D54301928EBBEE25697802"},
      {"IAudioProcessor", Vst::IAudioProcessor::iid, "42043F99B7DA453CA569E79D9AAEC33D"},
      {"IParamValueQueue", Vst::IParamValueQueue::iid, "01263A18ED074F6F98C9D3564686F9BA"},
      {"IParameterChanges", Vst::IParameterChanges::iid, "A47796630BB64A56B44384A8466FEB9D"},
      {"IComponentHandler", Vst::IComponentHandler::iid, "93A0BEA30BD045DB8E890B0CC1E46AC6"},
      {"IEditController", Vst::IEditController::iid, "DCD7BBE37742448DA874AACC979C759E"},
      {"IUnitInfo", Vst::IUnitInfo::iid, "3D4BD6B5913A4FD2A886E768A5EB92C1"},
      {"IPlugView", IPlugView::iid, "5BC32507D06049EAA6151B522B755B29"},
      {"IPlugFrame", IPlugFrame::iid, "367FAF01AFA946938D4DA2A0ED0882A3"},
      {"Linux::IEventHandler", Linux::IEventHandler::iid, "561E65C913A0496F813A2C35654D7983"},
      {"Linux::ITimerHandler", Linux::ITimerHandler::iid, "10BDD94F41424774821FAD8FECA72CA9"},
      {"Linux::IRunLoop", Linux::IRunLoop::iid, "18C3536697764F1A9C5B83857A871389"},
  };
  // Each case fails on its own and names its interface, so one wrong id does not hide the others.
  for (const auto& c : cases)
    EXPECT_EQ(Hex(c.iid), c.hex) << c.name;
}

// The records a host and the module exchange by address: natural alignment, field by field.
TEST(RecordLayoutTest, FieldsSitWhereTheBinaryInterfacePutsThem) {
  // Each case pairs a measured offset or size with the expected one. Any change to field order,
  // field types or packing then fails and names the field.
  const struct {
    const char* field;
    size_t offset;
    size_t expected;
  } cases[] = {
      {"PFactoryInfo::url", offsetof(PFactoryInfo, url), 64},
      {"PFactoryInfo::email", offsetof(PFactoryInfo, email), 320},
      {"PFactoryInfo::flags", offsetof(PFactoryInfo, flags), 448},
      {"sizeof PFactoryInfo", sizeof(PFactoryInfo), 452},
      {"PClassInfo::name", offsetof(PClassInfo, name), 52},
      {"sizeof PClassInfo", sizeof(PClassInfo), 116},
      {"PClassInfo2::classFlags", offsetof(PClassInfo2, classFlags), 116},
      {"PClassInfo2::subCategories", offsetof(PClassInfo2, subCategories), 120},
      {"PClassInfo2::sdkVersion", offsetof(PClassInfo2, sdkVersion), 376},
      {"sizeof PClassInfo2", sizeof(PClassInfo2), 440},
      {"BusInfo::name", offsetof(Vst::BusInfo, name), 12},
      {"BusInfo::busType", offsetof(Vst::BusInfo, busType), 268},
      {"sizeof BusInfo", sizeof(Vst::BusInfo), 276},
      {"sizeof RoutingInfo", sizeof(Vst::RoutingInfo), 12},
      {"ProcessSetup::sampleRate", offsetof(Vst::ProcessSetup, sampleRate), 16},
      {"sizeof ProcessSetup", sizeof(Vst::ProcessSetup), 24},
      {"AudioBusBuffers::silenceFlags", offsetof(Vst::AudioBusBuffers, silenceFlags), 8},
      {"sizeof AudioBusBuffers", sizeof(Vst::AudioBusBuffers), 24},
      {"ProcessData::inputs", offsetof(Vst::ProcessData, inputs), 24},
      {"ProcessData::outputParameterChanges", offsetof(Vst::ProcessData, outputParameterChanges), 48},
      {"ProcessData::processContext", offsetof(Vst::ProcessData, processContext), 72},
      {"sizeof ProcessData", sizeof(Vst::ProcessData), 80},
      {"ParameterInfo::units", offsetof(Vst::ParameterInfo, units), 516},
      {"ParameterInfo::stepCount", offsetof(Vst::ParameterInfo, stepCount), 772},
      {"ParameterInfo::defaultNormalizedValue", offsetof(Vst::ParameterInfo, defaultNormalizedValue), 776},
      {"ParameterInfo::flags", offsetof(Vst::ParameterInfo, flags), 788},
      {"sizeof ParameterInfo", sizeof(Vst::ParameterInfo), 792},
      {"UnitInfo::programListId", offsetof(Vst::UnitInfo, programListId), 264},
      {"ProgramListInfo::programCount", offsetof(Vst::ProgramListInfo, programCount), 260},
      {"sizeof ViewRect", sizeof(ViewRect), 16},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.offset, c.expected) << c.field;
}

// A 100-character vendor does not fit: the copy keeps 63 characters and puts the terminator at
// index 63. Every byte of url after "u" is zero, and kUnicode reads back as 16.
TEST(RecordTest, TextsAreTruncatedTerminatedAndZeroFilled) {
  const std::string longVendor(100, 'v');
  const PFactoryInfo info(longVendor.c_str(), "u", "e@x", PFactoryInfo::kUnicode);
  EXPECT_EQ(std::string(info.vendor), std::string(63, 'v'));
  EXPECT_EQ(info.vendor[63], 0);
  EXPECT_STREQ(info.url, "u");
  for (size_t i = 1; i < sizeof(info.url); ++i)
    ASSERT_EQ(info.url[i], 0) << "url byte " << i;
  EXPECT_EQ(info.flags, 16);
}

namespace {

// An instance whose lifetime the tests can watch.
class Probe : public RefCounted<Vst::IAudioProcessor> {
public:
  // Counts the Probe objects alive across all tests. Each test that makes one must release it, so
  // the count is back at zero for the next test.
  static inline int sAlive = 0;
  Probe() { ++sAlive; }
  tresult PLUGIN_API setBusArrangements(Vst::SpeakerArrangement*, int32, Vst::SpeakerArrangement*, int32) override {
    return kResultFalse;
  }
  tresult PLUGIN_API getBusArrangement(Vst::BusDirection, int32, Vst::SpeakerArrangement&) override {
    return kResultFalse;
  }
  tresult PLUGIN_API canProcessSampleSize(int32) override { return kResultFalse; }
  uint32 PLUGIN_API getLatencySamples() override { return 0; }
  tresult PLUGIN_API setupProcessing(Vst::ProcessSetup&) override { return kResultOk; }
  tresult PLUGIN_API setProcessing(TBool) override { return kResultOk; }
  tresult PLUGIN_API process(Vst::ProcessData&) override { return kResultOk; }
  uint32 PLUGIN_API getTailSamples() override { return 0; }

private:
  // The destructor is private, so only release, when the count reaches zero, can delete a Probe.
  // The counter drops at that point.
  ~Probe() override { --sAlive; }
};

// The creation function handed to the factory. context is the int registered with the class, so
// every call the factory makes is counted. The cast to IAudioProcessor picks one FUnknown base
// without ambiguity.
FUnknown* CreateProbe(void* context) {
  ++*static_cast<int*>(context);
  return static_cast<Vst::IAudioProcessor*>(new Probe);
}

// The class id used for registration and lookup; any id not equal to it is unknown to the factory.
const FUID kProbeId(1, 2, 3, 4);

PClassInfo2 ProbeClass() {
  return PClassInfo2(kProbeId, PClassInfo::kManyInstances, "Audio Module Class", "Probe", 2, "Fx", "", "1.0", "sdk");
}

} // namespace

// A registration with no class record, or with no creation function, is refused and leaves the
// factory empty.
TEST(CPluginFactoryTest, RefusesIncompleteRegistrations) {
  auto* factory = new CPluginFactory(PFactoryInfo("v", "u", "e", 0));
  const PClassInfo2 info = ProbeClass();
  EXPECT_FALSE(factory->registerClass(nullptr, CreateProbe));
  EXPECT_FALSE(factory->registerClass(&info, nullptr));
  EXPECT_EQ(factory->countClasses(), 0);
  EXPECT_FALSE(factory->isClassRegistered(kProbeId));
  // A factory made with new starts with one reference, so this release destroys it.
  factory->release();
}

TEST(CPluginFactoryTest, PublishesRecordsAndCreatesInstancesForTheCaller) {
  int creations = 0;
  auto* factory = new CPluginFactory(PFactoryInfo("Vendor", "url", "mail", PFactoryInfo::kUnicode));
  const PClassInfo2 info = ProbeClass();
  // The third argument is the context that the factory passes to CreateProbe on each creation.
  ASSERT_TRUE(factory->registerClass(&info, CreateProbe, &creations));
  EXPECT_TRUE(factory->isClassRegistered(kProbeId));
  ASSERT_EQ(factory->countClasses(), 1);

  PFactoryInfo published;
  ASSERT_EQ(factory->getFactoryInfo(&published), kResultOk);
  EXPECT_STREQ(published.vendor, "Vendor");
  PClassInfo shortInfo;
  // Index 0 is the only class. getClassInfo fills the short record, in which kManyInstances reads
  // as 0x7FFFFFFF.
  ASSERT_EQ(factory->getClassInfo(0, &shortInfo), kResultOk);
  EXPECT_EQ(FUID::fromTUID(shortInfo.cid), kProbeId);
  EXPECT_STREQ(shortInfo.name, "Probe");
  EXPECT_EQ(shortInfo.cardinality, 0x7FFFFFFF);
  PClassInfo2 fullInfo;
  ASSERT_EQ(factory->getClassInfo2(0, &fullInfo), kResultOk);
  EXPECT_STREQ(fullInfo.subCategories, "Fx");
  // Index 1 is past the single class, so the lookup is refused with kInvalidArgument, not
  // kResultFalse.
  EXPECT_EQ(factory->getClassInfo2(1, &fullInfo), kInvalidArgument);

  void* obj = nullptr;
  // createInstance calls CreateProbe once and hands the new object over holding its single
  // reference.
  ASSERT_EQ(factory->createInstance(kProbeId, Vst::IAudioProcessor::iid, &obj), kResultOk);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(creations, 1);
  EXPECT_EQ(Probe::sAlive, 1);
  // The caller holds the only reference.
  EXPECT_EQ(static_cast<Vst::IAudioProcessor*>(obj)->release(), 0u);
  EXPECT_EQ(Probe::sAlive, 0);

  // The instance is made, which brings creations to 2, but it cannot answer IBStream. The factory
  // therefore destroys it, nulls obj and reports kNoInterface.
  EXPECT_EQ(factory->createInstance(kProbeId, IBStream::iid, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(Probe::sAlive, 0) << "an instance nobody can hold must be destroyed";
  // An unknown class id never reaches the creation function, so creations stays at 2.
  EXPECT_EQ(factory->createInstance(FUID(9, 9, 9, 9), Vst::IAudioProcessor::iid, &obj), kNoInterface);
  EXPECT_EQ(creations, 2);
  factory->release();
}

// The factory starts with one reference. Each FUnknownPtr that finds its interface adds one, which
// makes three; the IBStream query finds nothing and adds none.
TEST(CPluginFactoryTest, AnswersBothFactoryInterfacesAndClearsTheGlobalWhenItGoes) {
  auto* factory = new CPluginFactory(PFactoryInfo());
  gPluginFactory = factory;
  FUnknownPtr<IPluginFactory> plain(factory);
  FUnknownPtr<IPluginFactory2> second(factory);
  FUnknownPtr<IBStream> none(factory);
  EXPECT_TRUE(plain);
  EXPECT_TRUE(second);
  EXPECT_FALSE(none);
  // Dropping the creator's reference leaves the two references held by the smart pointers.
  EXPECT_EQ(factory->release(), 2u);
  plain = FUnknownPtr<IPluginFactory>(nullptr);
  // One reference remains, so the factory lives on and the global still points to it.
  EXPECT_EQ(gPluginFactory, factory);
  second = FUnknownPtr<IPluginFactory2>(nullptr);
  // The last release destroys the factory, and its destruction resets gPluginFactory to null.
  EXPECT_EQ(gPluginFactory, nullptr);
}

// A query with no place for the answer, or with no id, is refused. In the second case the answer
// place is also nulled; it starts non-null here so that the reset can be seen.
TEST(RefCountedTest, QueriesWithoutAnAnswerPlaceOrAnIdAreRefused) {
  auto* probe = new Probe;
  EXPECT_EQ(probe->queryInterface(FUnknown::iid, nullptr), kInvalidArgument);
  void* answer = reinterpret_cast<void*>(1);
  EXPECT_EQ(probe->queryInterface(nullptr, &answer), kInvalidArgument);
  EXPECT_EQ(answer, nullptr);
  EXPECT_EQ(probe->release(), 0u);
  EXPECT_EQ(Probe::sAlive, 0);
}

TEST(ParameterChangesTest, AnswersForItselfOnlyAndRefusesMissingArguments) {
  // The arguments are the number of queues and the points per queue, as the offset-order test
  // below shows. The object lives on the stack and is never released.
  Vst::ParameterChanges changes(2, 8);
  void* answer = nullptr;
  // Both IParameterChanges and FUnknown yield the same pointer, the object's IParameterChanges
  // base.
  EXPECT_EQ(changes.queryInterface(Vst::IParameterChanges::iid, &answer), kResultOk);
  EXPECT_EQ(answer, static_cast<Vst::IParameterChanges*>(&changes));
  answer = nullptr;
  EXPECT_EQ(changes.queryInterface(FUnknown::iid, &answer), kResultOk);
  EXPECT_EQ(answer, static_cast<Vst::IParameterChanges*>(&changes));
  // A refused query leaves the answer null.
  EXPECT_EQ(changes.queryInterface(IBStream::iid, &answer), kNoInterface);
  EXPECT_EQ(answer, nullptr);
  EXPECT_EQ(changes.queryInterface(FUnknown::iid, nullptr), kInvalidArgument);
  answer = reinterpret_cast<void*>(1);
  EXPECT_EQ(changes.queryInterface(nullptr, &answer), kInvalidArgument);
  EXPECT_EQ(answer, nullptr);
}

TEST(MemoryStreamTest, ReadsWhatWasWrittenAndReportsShortReads) {
  auto stream = IPtr<MemoryStream>::adopt(new MemoryStream);
  const char text[] = "abcdef";
  int32 moved = 0;
  ASSERT_EQ(stream->write(text, 6, &moved), kResultOk);
  EXPECT_EQ(moved, 6);
  int64 pos = -1;
  // Seeking to 2 and asking for 8 bytes yields the 4 that are left, "cdef". A read at the end
  // still succeeds, with zero bytes moved.
  ASSERT_EQ(stream->seek(2, IBStream::kIBSeekSet, &pos), kResultOk);
  EXPECT_EQ(pos, 2);
  char out[8] = {};
  ASSERT_EQ(stream->read(out, 8, &moved), kResultOk);
  EXPECT_EQ(moved, 4);
  EXPECT_STREQ(out, "cdef");
  ASSERT_EQ(stream->read(out, 1, &moved), kResultOk);
  EXPECT_EQ(moved, 0);
  // The stream holds 6 bytes, so -7 from the end would land before the start and is refused.
  EXPECT_EQ(stream->seek(-7, IBStream::kIBSeekEnd, &pos), kInvalidArgument);
  // -1 from the end lands at 5. Writing two bytes there overwrites the final 'f' and grows the
  // data to seven bytes.
  ASSERT_EQ(stream->seek(-1, IBStream::kIBSeekEnd, &pos), kResultOk);
  EXPECT_EQ(pos, 5);
  ASSERT_EQ(stream->write("XY", 2, &moved), kResultOk);
  EXPECT_EQ(std::string(stream->getData().begin(), stream->getData().end()), "abcdeXY");
}

TEST(ParameterChangesTest, OneQueuePerParameterWithPointsInOffsetOrder) {
  // Two queues, each of at most three points.
  Vst::ParameterChanges changes(2, 3);
  int32 index = -1;
  Vst::IParamValueQueue* a = changes.addParameterData(17, index);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(index, 0);
  // Asking again for parameter 17 returns its existing queue rather than a second one.
  EXPECT_EQ(changes.addParameterData(17, index), a);
  Vst::IParamValueQueue* b = changes.addParameterData(9, index);
  EXPECT_EQ(index, 1);
  // A third distinct id finds no queue left and gets null, so the count stays at 2.
  EXPECT_EQ(changes.addParameterData(3, index), nullptr) << "no third queue was sized";
  EXPECT_EQ(changes.getParameterCount(), 2);
  EXPECT_EQ(b->getParameterId(), 9u);

  int32 at = -1;
  // Points are kept sorted by offset. 40 goes in at 0, then 10 is inserted before it at 0. A
  // second point at 40 replaces the value at index 1 instead of adding one. 20 makes three points,
  // and 30 is refused because the queue is full.
  ASSERT_EQ(a->addPoint(40, 0.4, at), kResultOk);
  ASSERT_EQ(a->addPoint(10, 0.1, at), kResultOk);
  EXPECT_EQ(at, 0);
  ASSERT_EQ(a->addPoint(40, 0.45, at), kResultOk);
  EXPECT_EQ(at, 1);
  ASSERT_EQ(a->addPoint(20, 0.2, at), kResultOk);
  EXPECT_EQ(a->addPoint(30, 0.3, at), kResultFalse);
  const std::array<std::pair<int32, double>, 3> expected = {{{10, 0.1}, {20, 0.2}, {40, 0.45}}};
  ASSERT_EQ(a->getPointCount(), 3);
  for (int32 i = 0; i < 3; ++i) {
    int32 offset = -1;
    double value = -1;
    ASSERT_EQ(a->getPoint(i, offset, value), kResultOk);
    EXPECT_EQ(offset, expected[i].first);
    EXPECT_EQ(value, expected[i].second);
  }

  // clearQueue empties the list of queues. A queue handed out afterwards starts with no points.
  changes.clearQueue();
  EXPECT_EQ(changes.getParameterCount(), 0);
  Vst::IParamValueQueue* again = changes.addParameterData(3, index);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->getPointCount(), 0);
}

// UTF-8 text with two-byte and four-byte sequences survives the round trip through a 128-unit
// buffer.
TEST(UStringTest, ConvertsUtf8BothWaysAndTruncates) {
  Vst::String128 text{};
  FromUtf8("Gain \xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xB5", text, 128);
  EXPECT_EQ(ToUtf8(text), "Gain \xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xB5");
  char16 small[4];
  // Four units hold three characters plus the terminator, so "abcdef" keeps only "abc".
  FromUtf8("abcdef", small, 4);
  EXPECT_EQ(ToUtf8(small), "abc");
  // The four-byte character needs two UTF-16 units. After "ab" only one unit is left before the
  // terminator, so the whole character is dropped rather than half of it.
  FromUtf8("ab\xF0\x9F\x8E\xB5", small, 4);
  EXPECT_EQ(ToUtf8(small), "ab") << "a surrogate pair is never split";
}
