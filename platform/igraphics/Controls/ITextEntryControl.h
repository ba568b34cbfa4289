#pragma once
// The value entry's text field, drawn over the control it edits in that control's text style with
// the style's text-entry colours. It opens with the current text selected, so typing replaces it;
// Enter applies the text, Escape (or a click elsewhere, which the context handles) cancels.

#include <string>

#include "IControl.h"

namespace iplug
{
namespace igraphics
{

class ITextEntryControl : public IControl
{
public:
  ITextEntryControl();

  void Open(IControl& target, int valIdx, const IRECT& bounds, const IText& style, const char* text);
  void Close();
  bool IsOpen() const { return mTarget != nullptr; }
  const char* GetEditText() const { return mEditText.c_str(); }
  IControl* GetTarget() const { return mTarget; }

  void Draw(IGraphics& g) override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  bool OnKeyDown(float x, float y, const IKeyPress& key) override;

private:
  void Commit();

  IControl* mTarget = nullptr;
  int mValIdx = 0;
  std::string mEditText;
  bool mAllSelected = false;
};

} // namespace igraphics
} // namespace iplug
