/*
 * Answers questions about a plug-in's editor opened without a window: it opens it headless, runs
 * the idle timer, writes a PNG, and reports each control's class, rectangle, value and drawn text.
 * Every query goes through UI(), so after PlugGone, or while no editor is open, the answers are
 * false, zero or a default rectangle.
 */
#include "IPlugEditorProbe.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>

#include "Controls/ICornerResizerControl.h"
#include "Controls/IControls.h"
#include "IGraphics.h"

namespace iplug
{
using namespace igraphics;

namespace
{
// The class of the object, without its namespace.
std::string ClassNameOf(const IControl& control)
{
  // Falls back to the raw type name when demangling fails; freeing a null result does nothing, so
  // the free runs in both cases.
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(control).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : typeid(control).name();
  std::free(demangled);
  // Keeps what follows the last "::", e.g. "igraphics::IVKnobControl" gives "IVKnobControl".
  const size_t colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

template <size_t N>
void Copy(char (&out)[N], const char* text)
{
  // Truncates to N-1 characters and always terminates; a null text gives an empty string.
  std::snprintf(out, N, "%s", text ? text : "");
}

void CopyRect(float rect[4], const IRECT& r)
{
  rect[0] = r.L;
  rect[1] = r.T;
  rect[2] = r.R;
  rect[3] = r.B;
}
} // namespace

bool IPlugEditorProbe::OpenHeadless()
{
  if (!mPlug || !mPlug->OpenHeadless())
    return false;
  // One draw right after opening, so the first capture already has a drawn frame.
  UI()->Draw();
  return true;
}

void IPlugEditorProbe::SetScreenScale(float scale)
{
  if (mPlug)
    mPlug->SetScreenScale(scale);
}

void IPlugEditorProbe::Idle()
{
  if (!mPlug)
    return;
  // The idle timer first, which carries out deferred pushes to the editor, then a draw so the next
  // capture shows them.
  mPlug->OnTimer();
  if (IGraphics* pGraphics = UI())
    pGraphics->Draw();
}

bool IPlugEditorProbe::WritePNG(int fd, char* error, int errorSize)
{
  IGraphics* pGraphics = UI();
  // Passed on when no editor is open; otherwise WritePNG's own message is passed on.
  std::string message = "the editor is not open";
  const bool ok = pGraphics && pGraphics->WritePNG(fd, message);
  if (!ok && error && errorSize > 0)
    std::snprintf(error, static_cast<size_t>(errorSize), "%s", message.c_str());
  return ok;
}

int IPlugEditorProbe::Width() { return UI() ? UI()->Width() : 0; }

int IPlugEditorProbe::Height() { return UI() ? UI()->Height() : 0; }

float IPlugEditorProbe::PixelsPerPoint() { return UI() ? UI()->GetTotalScale() : 0.0f; }

void IPlugEditorProbe::GetResizerRect(float rect[4])
{
  const ICornerResizerControl* pResizer = UI() ? UI()->GetCornerResizer() : nullptr;
  CopyRect(rect, pResizer ? pResizer->GetRECT() : IRECT());
}

int IPlugEditorProbe::NControls() { return UI() ? UI()->NControls() : 0; }

bool IPlugEditorProbe::GetControlInfo(int idx, IControlInfo& info)
{
  IGraphics* pGraphics = UI();
  IControl* pControl = pGraphics ? pGraphics->GetControl(idx) : nullptr;
  if (!pControl)
    return false;
  IControl& control = *pControl;
  // Zeroed first, so fields that do not apply to this control (frames, text, options) read as zero
  // or empty.
  std::memset(&info, 0, sizeof(info));
  Copy(info.className, ClassNameOf(control).c_str());
  CopyRect(info.rect, control.GetRECT());
  info.tag = control.GetTag();
  info.paramIdx = control.GetParamIdx();
  if (const IParam* pParam = control.GetParam())
    Copy(info.paramName, pParam->GetName());
  info.value = control.GetValue();
  info.disabled = control.IsDisabled();
  info.hidden = control.IsHidden();
  info.blend = control.GetBlend().mWeight;

  std::vector<std::string> texts;
  std::vector<int> frames;
  // Collects the texts and frame numbers this control draws.
  pGraphics->CaptureDraw(control, texts, frames);
  if (const auto* pBitmap = dynamic_cast<const IBitmapBase*>(&control))
  {
    info.frames = pBitmap->GetBitmap().N();
    // The frame actually drawn is preferred over the control's stored frame when the capture saw
    // one.
    info.frame = frames.empty() ? pBitmap->GetFrame() : frames.front();
  }
  info.isKnob = dynamic_cast<const IKnobControlBase*>(&control) != nullptr;
  if (info.isKnob && !texts.empty())
    Copy(info.text, texts.front().c_str());
  if (const auto* pTabs = dynamic_cast<const IVTabSwitchControl*>(&control))
  {
    // At most kMaxOptions tabs are reported.
    info.nOptions = std::min(pTabs->NOptions(), IControlInfo::kMaxOptions);
    for (int i = 0; i < info.nOptions; ++i)
    {
      // Kept apart because Copy turns a null text into the same empty string as an empty one.
      info.optionPresent[i] = pTabs->GetOptionText(i) != nullptr;
      Copy(info.options[i], pTabs->GetOptionText(i));
    }
    info.selected = pTabs->GetSelectedIdx();
  }
  return true;
}

} // namespace iplug
