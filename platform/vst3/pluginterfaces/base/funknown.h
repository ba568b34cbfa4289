#pragma once
// The root of the component model: basic types, result codes, 16-byte interface and class IDs,
// and FUnknown with its reference counting and interface queries. The values are those of the
// published binary interface on Linux: a host built against it talks to these declarations.

#include <atomic>
#include <cstdint>
#include <cstring>

#define PLUGIN_API
#define SMTG_EXPORT_SYMBOL __attribute__((visibility("default")))

namespace Steinberg {

using int8 = std::int8_t;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using char8 = char;
using char16 = char16_t;
using TBool = uint8;
using tresult = int32;
using TUID = char[16];
using FIDString = const char8*;
using CString = const char8*;

enum : tresult {
  kNoInterface = -1,
  kResultOk = 0,
  kResultTrue = kResultOk,
  kResultFalse = 1,
  kInvalidArgument = 2,
  kNotImplemented = 3,
  kInternalError = 4,
  kNotInitialized = 5,
  kOutOfMemory = 6
};

// A 16-byte ID made of four 32-bit words, each stored most significant byte first.
class FUID {
public:
  constexpr FUID() = default;
  constexpr FUID(uint32 l1, uint32 l2, uint32 l3, uint32 l4) {
    const uint32 words[4] = {l1, l2, l3, l4};
    for (int w = 0; w < 4; ++w)
      for (int b = 0; b < 4; ++b)
        data[w * 4 + b] = static_cast<char8>((words[w] >> (24 - 8 * b)) & 0xFF);
  }

  static FUID fromTUID(const TUID uid) {
    FUID id;
    std::memcpy(id.data, uid, sizeof(TUID));
    return id;
  }

  uint32 getLong(int word) const {
    uint32 value = 0;
    for (int b = 0; b < 4; ++b)
      value = (value << 8) | static_cast<uint8>(data[word * 4 + b]);
    return value;
  }

  bool isValid() const {
    for (char8 c : data)
      if (c != 0)
        return true;
    return false;
  }

  const TUID& toTUID() const { return data; }
  operator const TUID&() const { return data; }

  bool operator==(const FUID& other) const { return std::memcmp(data, other.data, sizeof(TUID)) == 0; }
  bool operator!=(const FUID& other) const { return !(*this == other); }

private:
  TUID data{};
};

namespace FUnknownPrivate {
inline bool iidEqual(const void* iid1, const void* iid2) { return std::memcmp(iid1, iid2, sizeof(TUID)) == 0; }

// A query arrives from the host: without a place for the answer or an interface ID it fails
// instead of crashing the host; the answer starts empty.
inline bool queryArgumentsValid(const void* iid, void** obj) {
  if (!obj)
    return false;
  *obj = nullptr;
  return iid != nullptr;
}
} // namespace FUnknownPrivate

// Every interface is an FUnknown: an object answers for the interfaces it implements and lives
// while references to it are held.
class FUnknown {
public:
  virtual tresult PLUGIN_API queryInterface(const TUID interfaceId, void** obj) = 0;
  virtual uint32 PLUGIN_API addRef() = 0;
  virtual uint32 PLUGIN_API release() = 0;
  static constexpr FUID iid{0x00000000, 0x00000000, 0xC0000000, 0x00000046};

protected:
  ~FUnknown() = default;
};

namespace FUnknownPrivate {
// The answer of an object whose owner keeps it alive without counting references: itself as
// FUnknown or as Interface, nothing for any other ID.
template <class Interface>
tresult answerUncountedQuery(Interface* self, const TUID interfaceId, void** obj) {
  if (!queryArgumentsValid(interfaceId, obj))
    return kInvalidArgument;
  if (!iidEqual(interfaceId, FUnknown::iid) && !iidEqual(interfaceId, Interface::iid))
    return kNoInterface;
  *obj = self;
  return kResultOk;
}
} // namespace FUnknownPrivate

// Reference counting for objects of the stand-in that implement one interface.
// Starts with one reference for the creator; the last release deletes the object.
template <class Interface>
class RefCounted : public Interface {
public:
  uint32 PLUGIN_API addRef() override { return ++mRefCount; }
  uint32 PLUGIN_API release() override {
    const uint32 remaining = --mRefCount;
    if (remaining == 0)
      delete this;
    return remaining;
  }

  tresult PLUGIN_API queryInterface(const TUID interfaceId, void** obj) override {
    if (!FUnknownPrivate::queryArgumentsValid(interfaceId, obj))
      return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(interfaceId, FUnknown::iid) || FUnknownPrivate::iidEqual(interfaceId, Interface::iid)) {
      addRef();
      *obj = static_cast<Interface*>(this);
      return kResultOk;
    }
    return kNoInterface;
  }

protected:
  virtual ~RefCounted() = default;

private:
  std::atomic<uint32> mRefCount{1};
};

// Holds one reference and releases it when it goes; adopts a reference handed over by a creator.
template <class I>
class IPtr {
public:
  IPtr() = default;
  // Takes a reference of its own.
  explicit IPtr(I* ptr) : mPtr(ptr) {
    if (mPtr)
      mPtr->addRef();
  }
  static IPtr adopt(I* ptr) {
    IPtr p;
    p.mPtr = ptr;
    return p;
  }
  IPtr(const IPtr& other) : mPtr(other.mPtr) {
    if (mPtr)
      mPtr->addRef();
  }
  IPtr(IPtr&& other) noexcept : mPtr(other.mPtr) { other.mPtr = nullptr; }
  IPtr& operator=(IPtr other) {
    I* old = mPtr;
    mPtr = other.mPtr;
    other.mPtr = old;
    return *this;
  }
  ~IPtr() {
    if (mPtr)
      mPtr->release();
  }
  I* get() const { return mPtr; }
  I* operator->() const { return mPtr; }
  explicit operator bool() const { return mPtr != nullptr; }

private:
  I* mPtr = nullptr;
};

// Asks an object for another of its interfaces and holds that reference; empty when it has none.
template <class I>
class FUnknownPtr : public IPtr<I> {
public:
  explicit FUnknownPtr(FUnknown* unknown) {
    void* obj = nullptr;
    if (unknown && unknown->queryInterface(I::iid, &obj) == kResultOk)
      IPtr<I>::operator=(IPtr<I>::adopt(static_cast<I*>(obj)));
  }
};

} // namespace Steinberg
