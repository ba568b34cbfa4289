#pragma once
// Included once by the plug-in's main source, after IPlug_include_in_plug_src.h: the creation of
// the editor's graphics context for the platform of the deliverable being built. The VST3
// deliverable stands for the macOS one (resources from its bundle), the AAX deliverable for the
// Windows one (resources inside its module).

#if defined AAX_API
  #include "IGraphicsWin.h"
#else
  #include "IGraphicsMac.h"
#endif

namespace iplug
{
namespace igraphics
{

IGraphics* MakeGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
{
#if defined AAX_API
  IGraphicsWin* pGraphics = new IGraphicsWin(dlg, w, h, fps, scale);
  pGraphics->SetWinModuleHandle(gHINSTANCE);
#else
  IGraphicsMac* pGraphics = new IGraphicsMac(dlg, w, h, fps, scale);
  pGraphics->SetBundleID(BUNDLE_ID);
  pGraphics->SetSharedResourcesSubPath(SHARED_RESOURCES_SUBPATH);
#endif
  return pGraphics;
}

} // namespace igraphics
} // namespace iplug
