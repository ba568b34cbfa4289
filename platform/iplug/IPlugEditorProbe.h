#pragma once
// The probe of a plug-in's editor, which the formats' view objects hand to a stand-in host.

#include "IGraphicsProbe.h"
#include "IPlugAPIBase.h"

namespace iplug
{

class IPlugEditorProbe final : public igraphics::IGraphicsProbe
{
public:
  explicit IPlugEditorProbe(IPlugAPIBase& plug) : mPlug(plug) {}

  bool OpenHeadless() override;
  void SetScreenScale(float scale) override { mPlug.SetScreenScale(scale); }
  void Idle() override;
  bool WritePNG(const char* path, char* error, int errorSize) override;
  int Width() override;
  int Height() override;
  float PixelsPerPoint() override;
  void GetResizerRect(float rect[4]) override;
  int NControls() override;
  bool GetControlInfo(int idx, igraphics::IControlInfo& info) override;

private:
  IPlugAPIBase& mPlug;
};

} // namespace iplug
