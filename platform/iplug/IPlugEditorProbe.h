#pragma once
// The probe of a plug-in's editor, which the formats' view objects hand to a stand-in host.

#include "IGraphicsProbe.h"
#include "IPlugAPIBase.h"

namespace iplug
{

class IPlugEditorProbe final : public igraphics::IGraphicsProbe
{
public:
  explicit IPlugEditorProbe(IPlugAPIBase& plug) : mPlug(&plug) {}

  // The plug-in is going before the probe's owner: the probe answers nothing more.
  void PlugGone() { mPlug = nullptr; }

  bool OpenHeadless() override;
  void SetScreenScale(float scale) override;
  void Idle() override;
  bool WritePNG(int fd, char* error, int errorSize) override;
  int Width() override;
  int Height() override;
  float PixelsPerPoint() override;
  void GetResizerRect(float rect[4]) override;
  int NControls() override;
  bool GetControlInfo(int idx, igraphics::IControlInfo& info) override;

private:
  // The open editor's context, or null.
  igraphics::IGraphics* UI() const { return mPlug ? mPlug->GetUI() : nullptr; }

  IPlugAPIBase* mPlug;
};

} // namespace iplug
