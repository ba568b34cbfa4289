/*
 * Looks up resources built into a module through the Windows resource calls. FindResourceA returns
 * a pointer to the module's own resource record, and LoadResource passes it through unchanged.
 * SizeofResource and LockResource then read that record's byte range.
 */
#include "windows.h"

#include <dlfcn.h>
#include <strings.h>

#include <cstring>

// Defined by the build in a module that carries resources; absent elsewhere.
extern "C" const ModuleResource* iplug_module_resources(int* count) __attribute__((weak));

namespace
{
// The table of resources, if hModule is the module that carries it.
const ModuleResource* ResourcesOf(HMODULE hModule, int& count)
{
  count = 0;
  // The weak declaration leaves the function null in a module built without resources.
  if (!iplug_module_resources || !hModule)
    return nullptr;
  Dl_info info = {};
  // Only the module whose base address equals hModule owns the table; any other handle finds
  // nothing.
  if (!dladdr(reinterpret_cast<void*>(iplug_module_resources), &info) || info.dli_fbase != hModule)
    return nullptr;
  return iplug_module_resources(&count);
}
} // namespace

HRSRC FindResourceA(HMODULE hModule, LPCSTR name, LPCSTR type)
{
  int count = 0;
  const ModuleResource* resources = ResourcesOf(hModule, count);
  for (int i = 0; name && type && i < count; ++i)
  {
    if (std::strcmp(resources[i].name, name) == 0 && strcasecmp(resources[i].type, type) == 0)
      return &resources[i];
  }
  return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC hResInfo) { return hResInfo; }

DWORD SizeofResource(HMODULE, HRSRC hResInfo)
{
  const auto* pResource = static_cast<const ModuleResource*>(hResInfo);
  return pResource ? static_cast<DWORD>(pResource->end - pResource->begin) : 0;
}

LPVOID LockResource(HGLOBAL hResData)
{
  const auto* pResource = static_cast<const ModuleResource*>(hResData);
  return pResource ? const_cast<unsigned char*>(pResource->begin) : nullptr;
}
