// A module that carries one image, as the AAX deliverable carries its images and font: the loader
// hands DllMain the module handle, and the Windows context finds the image through it.

#include "IGraphicsEditorDelegate.h"
#include "IGraphicsWin.h"
#include "windows.h"

namespace
{
HINSTANCE gHINSTANCE = nullptr;
}

BOOL WINAPI DllMain(HINSTANCE hDllInst, DWORD, LPVOID)
{
  gHINSTANCE = hDllInst;
  return 1;
}

#define TEST_EXPORT extern "C" __attribute__((visibility("default")))

TEST_EXPORT void* TestModuleHandle() { return gHINSTANCE; }

TEST_EXPORT int TestResourceSize(void* handle, const char* name)
{
  const HRSRC resource = FindResourceA(handle, name, "PNG");
  return resource ? static_cast<int>(SizeofResource(handle, resource)) : -1;
}

TEST_EXPORT bool TestLoadBitmap(const char* name, int* w, int* h)
{
  iplug::igraphics::IGEditorDelegate delegate(0);
  iplug::igraphics::IGraphicsWin graphics(delegate, 100, 100, 60, 1.0f);
  graphics.SetWinModuleHandle(gHINSTANCE);
  const iplug::igraphics::IBitmap bitmap = graphics.LoadBitmap(name);
  *w = bitmap.W();
  *h = bitmap.H();
  return bitmap.IsValid();
}
