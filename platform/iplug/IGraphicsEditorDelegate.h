#pragma once
#include "IPlugEditorDelegate.h"

namespace iplug
{
namespace igraphics
{

class IGraphics;

// The editor delegate of the graphics layer. While no graphics context exists
// there are no controls to set, so a pushed value goes straight on to
// OnParamChangeUI.
class IGEditorDelegate : public IEditorDelegate
{
public:
  explicit IGEditorDelegate(int nParams) : IEditorDelegate(nParams) {}

  // The editor's graphics context while the editor is open, else null.
  IGraphics* GetUI() const { return mGraphics; }

  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override
  {
    IEditorDelegate::SendParameterValueFromDelegate(paramIdx, value, normalized);
  }

private:
  IGraphics* mGraphics = nullptr;
};

} // namespace igraphics
} // namespace iplug
