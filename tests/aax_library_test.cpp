// The AAX library stand-in: checked results, host services, the collection wrapper and registration.
#include <gtest/gtest.h>

#include <functional>
#include <new>

#include "AAX_CHostServices.h"
#include "AAX_CLiveObject.h"
#include "AAX_Exception.h"
#include "AAX_IComponentDescriptor.h"
#include "AAX_IEffectDescriptor.h"
#include "AAX_Init.h"
#include "AAX_VCollection.h"
#include "AaxModule.h"
#include "RecordingHost.h"

using aaxhost::RecordingHost;

// The plug-in's description, played by each test.
static std::function<AAX_Result(AAX_ICollection*)> sDescribe;

// The registration tests show that AAXRegisterPlugin reaches the test's sDescribe through this
// function, because what sDescribe adds lands in the host's collection. Each test must assign
// sDescribe before registering.
AAX_Result DescribeEffect(AAX_ICollection* inCollection)
{
  return sDescribe(inCollection);
}

namespace
{
// An unknown that offers nothing.
class EmptyHost : public IACFUnknown
{
public:
  // Every query fails and clears the out pointer, so a collection wrapped around this object finds
  // no host collection.
  ACFRESULT QueryInterface(acfIID, void** outInterface) override
  {
    *outInterface = nullptr;
    return ACF_E_NOINTERFACE;
  }
  // A constant count is enough because the object lives on the test's stack and is never freed
  // through Release.
  acfUInt32 AddRef() override { return 1; }
  acfUInt32 Release() override { return 1; }
};

// Exists only to create and copy AAX_CLiveObject bases so the live count can be watched.
class CountedObject : private AAX_CLiveObject
{
};
} // namespace

// A default AAX_CheckedResult holds success. Assigning any other code throws ResultError carrying
// that code, and the stored value stays at success.
TEST(AaxCheckedResult, StoresSuccessAndRaisesOnAnyOtherCode)
{
  AAX_CheckedResult result;
  EXPECT_EQ(AAX_Result(result), AAX_SUCCESS);
  result = AAX_SUCCESS;
  EXPECT_EQ(AAX_Result(result), AAX_SUCCESS);
  // The codes include a named error and plain 1 and -1, so every non-success value must raise, not
  // only known errors.
  for (AAX_Result code : {AAX_Result(AAX_ERROR_NULL_OBJECT), AAX_Result(1), AAX_Result(-1)})
  {
    try
    {
      result = code;
      // Reached only if the assignment did not throw.
      ADD_FAILURE() << code << " did not raise";
    }
    catch (const AAX::Exception::ResultError& error)
    {
      EXPECT_EQ(error.Result(), code);
    }
    // The failed assignment left the earlier success in place.
    EXPECT_EQ(AAX_Result(result), AAX_SUCCESS);
  }
}

TEST(AaxResultError, TextNamesTheCode)
{
  // A known code prints its name and number, and an unknown one prints a generic label with the
  // number.
  EXPECT_STREQ(AAX::Exception::ResultError(AAX_ERROR_NULL_OBJECT).what(), "AAX_ERROR_NULL_OBJECT (-20004)");
  EXPECT_STREQ(AAX::Exception::ResultError(-7).what(), "AAX result (-7)");
}

TEST(AaxHostServices, ReportsReachTheHostThatOffersServicesAndAreDroppedOtherwise)
{
  RecordingHost host;
  AAX_CHostServices::Set(&host);
  // AAX_ASSERT must stay on the very next line, because the recorded line is compared with this
  // value.
  const int assertLine = __LINE__ + 1;
  AAX_ASSERT(1 + 1 == 3);
  // A true condition reports nothing, so exactly one report is expected.
  AAX_ASSERT(1 + 1 == 2);
  AAX_CHostServices::Trace(AAX_eTracePriority_Normal, "value %d", 42);
  ASSERT_EQ(host.Services().AssertReports().size(), 1u);
  const auto& report = host.Services().AssertReports()[0];
  EXPECT_EQ(report.mFile, __FILE__);
  EXPECT_EQ(report.mLine, assertLine);
  EXPECT_EQ(report.mNote, "1 + 1 == 3");
  EXPECT_EQ(report.mFlags, 1);
  ASSERT_EQ(host.Services().TraceMessages().size(), 1u);
  EXPECT_EQ(host.Services().TraceMessages()[0].mMessage, "value 42");

  // A host built with false offers no services. After Set, Get is null and later asserts are
  // dropped without reaching either host.
  RecordingHost silentHost(false);
  AAX_CHostServices::Set(&silentHost);
  EXPECT_EQ(AAX_CHostServices::Get(), nullptr);
  AAX_ASSERT(false);
  // Set(nullptr) unbinds as well. The first host still has one report, so each Set replaced the
  // earlier binding and did not add to it.
  AAX_CHostServices::Set(nullptr);
  AAX_ASSERT(false);
  EXPECT_TRUE(silentHost.Services().AssertReports().empty());
  EXPECT_EQ(host.Services().AssertReports().size(), 1u);
}

TEST(AaxVCollection, ForwardsToTheHostsCollection)
{
  RecordingHost host;
  // The wrapper takes the host as an unknown, and every call is expected to land in the host's
  // recording collection.
  AAX_VCollection collection(&host);
  AAX_IEffectDescriptor* effect = collection.NewDescriptor();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(collection.AddPackageName("Pkg"), AAX_SUCCESS);
  EXPECT_EQ(collection.SetManufacturerName("Mfr"), AAX_SUCCESS);
  EXPECT_EQ(collection.SetPackageVersion(7), AAX_SUCCESS);
  EXPECT_EQ(collection.AddEffect("id", effect), AAX_SUCCESS);
  // A second effect under the same id is refused, so only one effect is recorded.
  EXPECT_EQ(collection.AddEffect("id", effect), AAX_ERROR_DUPLICATE_EFFECT_ID);
  EXPECT_EQ(host.Collection().PackageNames(), std::vector<std::string>{"Pkg"});
  EXPECT_EQ(host.Collection().ManufacturerName(), "Mfr");
  EXPECT_EQ(host.Collection().PackageVersion(), 7u);
  ASSERT_EQ(host.Collection().Effects().size(), 1u);
  EXPECT_EQ(host.Collection().Effects()[0].mDescriptor, effect);
  EXPECT_EQ(collection.GetIUnknown(), static_cast<IACFPluginDefinition*>(&host));
}

TEST(AaxVCollection, RefusesEverythingWithoutAHostCollection)
{
  EmptyHost host;
  // Both an unknown offering no interfaces and a null pointer leave the wrapper without a
  // collection. Each call then returns null or AAX_ERROR_NULL_OBJECT.
  for (IACFUnknown* unknown : {static_cast<IACFUnknown*>(&host), static_cast<IACFUnknown*>(nullptr)})
  {
    AAX_VCollection collection(unknown);
    EXPECT_EQ(collection.NewDescriptor(), nullptr);
    EXPECT_EQ(collection.AddEffect("id", nullptr), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(collection.AddPackageName("Pkg"), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(collection.SetManufacturerName("Mfr"), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(collection.SetPackageVersion(1), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(collection.GetIUnknown(), nullptr);
  }
}

TEST(AaxRegisterPlugin, SuccessHandsBackTheHostsDefinitionAndLogsNothing)
{
  // A successful description: AddPackageName is expected to return success through the host's
  // collection.
  sDescribe = [](AAX_ICollection* c) { return c->AddPackageName("Described"); };
  RecordingHost host;
  IACFPluginDefinition* definition = nullptr;
  EXPECT_EQ(AAXRegisterPlugin(&host, &definition), ACF_OK);
  EXPECT_EQ(definition, static_cast<IACFPluginDefinition*>(&host));
  EXPECT_EQ(host.Collection().PackageNames(), std::vector<std::string>{"Described"});
  EXPECT_TRUE(host.Services().TraceMessages().empty());
  // The host's services are bound only for the call.
  EXPECT_EQ(AAX_CHostServices::Get(), nullptr);
}

TEST(AaxRegisterPlugin, ReturnedAndRaisedFailuresAreLoggedAndReturned)
{
  // A returned failure and a thrown ResultError are handled alike. Each gives the same code back,
  // clears the definition, and logs one trace with the error text.
  const std::function<AAX_Result(AAX_ICollection*)> failures[] = {
    [](AAX_ICollection*) { return AAX_Result(AAX_ERROR_NULL_OBJECT); },
    [](AAX_ICollection*) -> AAX_Result { throw AAX::Exception::ResultError(AAX_ERROR_NULL_OBJECT); },
  };
  for (const auto& failure : failures)
  {
    sDescribe = failure;
    RecordingHost host;
    // The definition starts non-null so the test can see that a failed registration clears it.
    IACFPluginDefinition* definition = reinterpret_cast<IACFPluginDefinition*>(&host);
    EXPECT_EQ(AAXRegisterPlugin(&host, &definition), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(definition, nullptr);
    ASSERT_EQ(host.Services().TraceMessages().size(), 1u);
    EXPECT_EQ(host.Services().TraceMessages()[0].mMessage,
              "AAXRegisterPlugin exception caught: AAX_ERROR_NULL_OBJECT (-20004)");
  }
}

TEST(AaxRegisterPlugin, NoOtherExceptionLeavesTheRegistration)
{
  // An exception that is not a ResultError maps to AAX_ERROR_UNKNOWN_EXCEPTION and is still logged
  // once.
  sDescribe = [](AAX_ICollection*) -> AAX_Result { throw std::bad_alloc(); };
  RecordingHost host;
  IACFPluginDefinition* definition = nullptr;
  EXPECT_EQ(AAXRegisterPlugin(&host, &definition), AAX_ERROR_UNKNOWN_EXCEPTION);
  EXPECT_EQ(host.Services().TraceMessages().size(), 1u);
  // A null out pointer is refused with ACF_E_POINTER.
  EXPECT_EQ(AAXRegisterPlugin(&host, nullptr), ACF_E_POINTER);
}

TEST(AaxModuleRoutines, VersionStartupShutdownAndUnloading)
{
  acfUInt64 version = 0;
  EXPECT_EQ(AAXGetSDKVersion(&version), ACF_OK);
  EXPECT_EQ(version, kAAXLibraryVersion);
  EXPECT_EQ(AAXGetSDKVersion(nullptr), ACF_E_POINTER);

  RecordingHost host;
  // Startup binds the host's services until Shutdown. The assert in between shows the binding is
  // live.
  EXPECT_EQ(AAXStartup(&host), ACF_OK);
  EXPECT_NE(AAX_CHostServices::Get(), nullptr);
  AAX_ASSERT(false);
  EXPECT_EQ(host.Services().AssertReports().size(), 1u);
  EXPECT_EQ(AAXShutdown(&host), ACF_OK);
  EXPECT_EQ(AAX_CHostServices::Get(), nullptr);

  // CanUnloadNow tracks the AAX_CLiveObject count: ACF_OK at zero, ACF_FALSE while any object
  // lives.
  EXPECT_EQ(AAXCanUnloadNow(&host), ACF_OK);
  {
    CountedObject object;
    // Copy construction counts as a new live object, so the count is 2.
    CountedObject copy(object);
    EXPECT_EQ(AAX_CLiveObject::Count(), 2);
    EXPECT_EQ(AAXCanUnloadNow(&host), ACF_FALSE);
  }
  // Both objects were destroyed at the end of the block, so unloading is allowed again.
  EXPECT_EQ(AAXCanUnloadNow(&host), ACF_OK);

  // The out pointers start non-null so the test can show that the unimplemented calls clear them.
  void* factory = &host;
  EXPECT_EQ(AAXGetClassFactory(&host, 1, 2, &factory), ACF_E_NOTIMPL);
  EXPECT_EQ(factory, nullptr);
  IACFComponentDefinition* component = reinterpret_cast<IACFComponentDefinition*>(&host);
  EXPECT_EQ(AAXRegisterComponent(&host, 0, &component), ACF_E_NOTIMPL);
  EXPECT_EQ(component, nullptr);
}

TEST(AaxRecordingHost, RefusesForeignObjectsAndMissingArguments)
{
  // Each recording host accepts only objects it made itself. Descriptors from `other` are foreign
  // to `host`.
  RecordingHost host, other;
  AAX_IEffectDescriptor* foreign = other.Collection().NewDescriptor();
  EXPECT_EQ(host.Collection().AddEffect("id", foreign), AAX_ERROR_INVALID_ARGUMENT);
  AAX_IEffectDescriptor* effect = host.Collection().NewDescriptor();
  EXPECT_EQ(host.Collection().AddEffect(nullptr, effect), AAX_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(effect->AddComponent(foreign->NewComponentDescriptor()), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(effect->AddName(nullptr), AAX_ERROR_NULL_ARGUMENT);
  AAX_IComponentDescriptor* component = effect->NewComponentDescriptor();
  EXPECT_EQ(component->AddProcessProc_Native([](void* const[], const void*) {}, nullptr), AAX_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(component->AddProcessProc_Native([](void* const[], const void*) {},
                                             foreign->NewComponentDescriptor()->NewPropertyMap()),
            AAX_ERROR_INVALID_ARGUMENT);
  // A negative channel count and zero arguments to AddPrivateData are refused as invalid.
  EXPECT_EQ(component->AddAudioIn(-1), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(component->AddPrivateData(0, 0), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_TRUE(host.Collection().Effects().empty());
  // Refused calls add no fields, and no effect was recorded.
  EXPECT_TRUE(static_cast<aaxhost::RecordingComponent*>(component)->Fields().empty());
}

TEST(AaxModulePath, AFileThatIsNoAaxModuleIsRefusedWithAReason)
{
  RecordingHost host;
  std::unique_ptr<aaxhost::AaxModule> module;
  // A missing file yields a Status whose message gives the path and the reason.
  const evenlane::host::Status missing = aaxhost::AaxModule::Load("/nonexistent/Evenlane.so", &host, module);
  EXPECT_NE(missing.Message().find("cannot load the module '/nonexistent/Evenlane.so': no such readable file"),
            std::string::npos)
    << missing.Message();
  // A shared object that loads but exports none of the entry points.
  const evenlane::host::Status foreign = aaxhost::AaxModule::Load(NOT_A_PLUGIN_PATH, &host, module);
  // The message lists the entry points that are not exported, beginning with these two.
  EXPECT_NE(foreign.Message().find("it is not an AAX module: it does not export ACFRegisterPlugin, ACFRegisterComponent"),
            std::string::npos)
    << foreign.Message();
  // Neither failed load filled the module pointer.
  EXPECT_EQ(module, nullptr);
}
