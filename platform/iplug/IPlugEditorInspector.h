#pragma once
// The inspector of a plug-in's editor, which the formats' view objects hand to a stand-in host.

#include "IGraphicsInspector.h"
#include "IPlugAPIBase.h"

namespace iplug
{

class IPlugEditorInspector final : public igraphics::IGraphicsInspector
{
public:
  explicit IPlugEditorInspector(IPlugAPIBase& plug) : mPlug(plug) {}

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
