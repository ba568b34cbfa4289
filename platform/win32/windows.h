#pragma once
// Stand-in for the part of the Windows API that a plug-in module uses: its instance handle (the
// module's base address), the DLL entry point and the resources built into the module.

#include <cstdint>

using BOOL = int;
using DWORD = uint32_t;
using LPVOID = void*;
using LPCSTR = const char*;
using HINSTANCE = void*;
using HMODULE = void*;
using HRSRC = const void*;
using HGLOBAL = const void*;

#define WINAPI

constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;

// The resource of this name and type ("PNG", "TTF") in the module, or null.
HRSRC FindResourceA(HMODULE hModule, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
LPVOID LockResource(HGLOBAL hResData);

// One resource built into a module (made by the build from the module's resource files).
struct ModuleResource
{
  const char* name;
  const char* type;
  const unsigned char* begin;
  const unsigned char* end;
};
