#pragma once
// The plug-in factory a module hands its host, with the records it publishes.

#include "pluginterfaces/base/funknown.h"

namespace Steinberg {

// Lifetime of a component: the host initialises it with its own context before use.
class IPluginBase : public FUnknown {
public:
  virtual tresult PLUGIN_API initialize(FUnknown* context) = 0;
  virtual tresult PLUGIN_API terminate() = 0;
  static constexpr FUID iid{0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625};
};

// The vendor's record: fixed-width, NUL-terminated, zero-filled texts and flags.
struct PFactoryInfo {
  enum FactoryFlags : int32 {
    kNoFlags = 0,
    kClassesDiscardable = 1 << 0,
    kLicenseCheck = 1 << 1,
    kComponentNonDiscardable = 1 << 3,
    kUnicode = 1 << 4
  };
  enum { kNameSize = 64, kURLSize = 256, kEmailSize = 128 };

  char8 vendor[kNameSize]{};
  char8 url[kURLSize]{};
  char8 email[kEmailSize]{};
  int32 flags = 0;

  PFactoryInfo() = default;
  PFactoryInfo(const char8* vendorText, const char8* urlText, const char8* emailText, int32 factoryFlags);
};

// The short class record every factory offers.
struct PClassInfo {
  enum ClassCardinality { kManyInstances = 0x7FFFFFFF };
  enum { kCategorySize = 32, kNameSize = 64 };

  TUID cid{};
  int32 cardinality = 0;
  char8 category[kCategorySize]{};
  char8 name[kNameSize]{};
};

// The full class record: adds flags, sub-categories, vendor and versions.
struct PClassInfo2 {
  enum { kCategorySize = 32, kNameSize = 64, kSubCategoriesSize = 128, kVendorSize = 64, kVersionSize = 64 };

  TUID cid{};
  int32 cardinality = 0;
  char8 category[kCategorySize]{};
  char8 name[kNameSize]{};
  uint32 classFlags = 0;
  char8 subCategories[kSubCategoriesSize]{};
  char8 vendor[kVendorSize]{};
  char8 version[kVersionSize]{};
  char8 sdkVersion[kVersionSize]{};

  PClassInfo2() = default;
  PClassInfo2(const TUID classId, int32 classCardinality, const char8* categoryText, const char8* nameText,
              int32 flags, const char8* subCategoriesText, const char8* vendorText, const char8* versionText,
              const char8* sdkVersionText);
};

class IPluginFactory : public FUnknown {
public:
  virtual tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) = 0;
  virtual int32 PLUGIN_API countClasses() = 0;
  virtual tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) = 0;
  // Creates an instance of class cid and answers it as interface iid.
  virtual tresult PLUGIN_API createInstance(FIDString cid, FIDString iid, void** obj) = 0;
  static constexpr FUID iid{0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F};
};

class IPluginFactory2 : public IPluginFactory {
public:
  virtual tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) = 0;
  static constexpr FUID iid{0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB};
};

} // namespace Steinberg

// The module's exported factory entry.
extern "C" SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory();
using GetFactoryProc = Steinberg::IPluginFactory* (*)();
