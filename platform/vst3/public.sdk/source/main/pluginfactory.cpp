/*
 * Keeps a growable array of class records, each with its create function and context, and answers
 * the host's factory queries from it by index or by class id. registerClass appends to the array,
 * and getClassInfo and getClassInfo2 copy a record out by index. createInstance finds a record by
 * id, builds an instance and hands back the requested interface. The global pointer lets module
 * code reach the live factory until the destructor clears it.
 */
#include "public.sdk/source/main/pluginfactory.h"

#include <cstdlib>
#include <new>

namespace Steinberg {

CPluginFactory* gPluginFactory = nullptr;

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : mFactoryInfo(info) {}

CPluginFactory::~CPluginFactory() {
  if (gPluginFactory == this)
    gPluginFactory = nullptr;
  std::free(mClasses);
}

bool CPluginFactory::registerClass(const PClassInfo2* info, CreateFunc createFunc, void* context) {
  if (!info || !createFunc)
    return false;
  // Grows the array by one record per call; if realloc fails, the old array and the count stay as
  // they were.
  void* grown = std::realloc(mClasses, sizeof(ClassEntry) * static_cast<size_t>(mClassCount + 1));
  if (!grown)
    return false;
  mClasses = static_cast<ClassEntry*>(grown);
  // Placement new builds the record in the raw memory that realloc returned.
  new (&mClasses[mClassCount++]) ClassEntry{*info, createFunc, context};
  return true;
}

bool CPluginFactory::isClassRegistered(const FUID& cid) const { return Find(cid.toTUID()) != nullptr; }

const CPluginFactory::ClassEntry* CPluginFactory::Find(FIDString cid) const {
  // A linear scan, so when two records share an id the first one registered wins.
  for (int32 i = 0; i < mClassCount; ++i)
    if (FUnknownPrivate::iidEqual(mClasses[i].info.cid, cid))
      return &mClasses[i];
  return nullptr;
}

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID interfaceId, void** obj) {
  if (!FUnknownPrivate::queryArgumentsValid(interfaceId, obj))
    return kInvalidArgument;
  // IPluginFactory is answered here directly; every other id goes to the base class.
  if (FUnknownPrivate::iidEqual(interfaceId, IPluginFactory::iid)) {
    addRef();
    *obj = static_cast<IPluginFactory*>(this);
    return kResultOk;
  }
  return RefCounted<IPluginFactory2>::queryInterface(interfaceId, obj);
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info) {
  if (!info)
    return kInvalidArgument;
  *info = mFactoryInfo;
  return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses() { return mClassCount; }

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info) {
  if (!info || index < 0 || index >= mClassCount)
    return kInvalidArgument;
  const PClassInfo2& full = mClasses[index].info;
  // Copies, field by field, only the fields a PClassInfo has out of the fuller PClassInfo2 record.
  std::memcpy(info->cid, full.cid, sizeof(TUID));
  info->cardinality = full.cardinality;
  std::memcpy(info->category, full.category, sizeof(info->category));
  std::memcpy(info->name, full.name, sizeof(info->name));
  return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info) {
  if (!info || index < 0 || index >= mClassCount)
    return kInvalidArgument;
  *info = mClasses[index].info;
  return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString interfaceId, void** obj) {
  if (!obj)
    return kInvalidArgument;
  *obj = nullptr;
  if (!cid || !interfaceId)
    return kInvalidArgument;
  const ClassEntry* entry = Find(cid);
  if (!entry)
    return kNoInterface;
  FUnknown* instance = entry->createFunc(entry->context);
  if (!instance)
    return kOutOfMemory;
  // The caller's reference comes from the query; the creator's own reference is dropped.
  const tresult result = instance->queryInterface(interfaceId, obj);
  instance->release();
  return result;
}

} // namespace Steinberg
