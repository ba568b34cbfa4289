#pragma once
// The factory a module publishes: the vendor record and the classes registered with it.

#include "pluginterfaces/base/ipluginbase.h"

namespace Steinberg {

class CPluginFactory : public RefCounted<IPluginFactory2> {
public:
  using CreateFunc = FUnknown* (*)(void* context);

  explicit CPluginFactory(const PFactoryInfo& info);

  // Adds a class; refused for a null record or create function, or when the list cannot grow.
  bool registerClass(const PClassInfo2* info, CreateFunc createFunc, void* context = nullptr);
  bool isClassRegistered(const FUID& cid) const;

  tresult PLUGIN_API queryInterface(const TUID interfaceId, void** obj) override;
  tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) override;
  int32 PLUGIN_API countClasses() override;
  tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) override;
  tresult PLUGIN_API createInstance(FIDString cid, FIDString iid, void** obj) override;
  tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) override;

  CPluginFactory(const CPluginFactory&) = delete;
  CPluginFactory& operator=(const CPluginFactory&) = delete;

private:
  struct ClassEntry {
    PClassInfo2 info;
    CreateFunc createFunc;
    void* context;
  };

  ~CPluginFactory() override;
  const ClassEntry* Find(FIDString cid) const;

  PFactoryInfo mFactoryInfo;
  ClassEntry* mClasses = nullptr; // grown with realloc so that a failed growth is a refusal, not a throw
  int32 mClassCount = 0;
};

// The module's live factory, null while none exists; the factory clears it when it goes.
extern CPluginFactory* gPluginFactory;

} // namespace Steinberg
