#pragma once
// The component-model base shared by an AAX host and a plug-in module: result codes,
// interface IDs and the unknown through which each side offers its objects. Every answer of
// QueryInterface holds a reference, which its holder gives back with Release. The host's own
// objects live as long as its unknown, whatever the count; an object the plug-in hands out (its
// GUI object) lives until the last reference is released.
#include <cstdint>
#include <memory>

using ACFRESULT = int32_t;
using acfIID = uint32_t;
using acfCLSID = uint32_t;
using acfUInt32 = uint32_t;
using acfUInt64 = uint64_t;

constexpr ACFRESULT ACF_OK = 0;
constexpr ACFRESULT ACF_FALSE = 1;
constexpr ACFRESULT ACF_E_NOTIMPL = static_cast<ACFRESULT>(0x80004001u);
constexpr ACFRESULT ACF_E_NOINTERFACE = static_cast<ACFRESULT>(0x80004002u);
constexpr ACFRESULT ACF_E_POINTER = static_cast<ACFRESULT>(0x80004003u);

// What a host's unknown can be asked for.
constexpr acfIID IID_IACFPluginDefinition = 'Apdf';
constexpr acfIID IID_IAAXCollectionV1 = 'Acol';   // answered with an AAX_ICollection*
constexpr acfIID IID_IAAXHostServicesV1 = 'Ahsv'; // answered with an AAX_IHostServices*

class IACFUnknown
{
public:
  virtual ACFRESULT QueryInterface(acfIID inIID, void** outInterface) = 0;
  virtual acfUInt32 AddRef() = 0;
  virtual acfUInt32 Release() = 0;

protected:
  ~IACFUnknown() = default;
};

// Holds one reference to an object and gives it back when it goes.
struct ACFRelease
{
  void operator()(IACFUnknown* unknown) const
  {
    if (unknown)
      unknown->Release();
  }
};
template <class T>
using ACFPtr = std::unique_ptr<T, ACFRelease>;

// What a registration hands back to the host: the definition it filled.
class IACFPluginDefinition : public IACFUnknown
{
protected:
  ~IACFPluginDefinition() = default;
};

class IACFComponentDefinition : public IACFUnknown
{
protected:
  ~IACFComponentDefinition() = default;
};
