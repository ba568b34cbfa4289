#pragma once
// Included by the plug-in's header: the graphics layer's classes and the creation of its context.

#include "Controls/IControls.h"
#include "IGraphics.h"

namespace iplug
{
namespace igraphics
{
// Defined by IGraphics_include_in_plug_src.h in the plug-in's main source.
IGraphics* MakeGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale);
} // namespace igraphics
} // namespace iplug
