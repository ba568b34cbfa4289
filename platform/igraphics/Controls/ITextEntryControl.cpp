/*
 * A one-line text editor for a control's value. While open (mTarget set), keys change mEditText
 * from its end only: there is no cursor movement. The text starts fully selected, so the first
 * typed character or Backspace replaces it whole. Commit hands the text and value index to the
 * context's SetControlValueAfterTextEdit; Escape closes without sending anything.
 */
#include "ITextEntryControl.h"

#include "IGraphics.h"

namespace iplug
{
namespace igraphics
{

namespace
{
// Removes the last UTF-8 character.
void PopCharacter(std::string& text)
{
  // Pops bytes until it has removed one that is not a continuation byte (10xxxxxx). For a two-byte
  // character it pops the trailing byte, then the lead byte, and stops; an empty string is left
  // alone.
  while (!text.empty())
  {
    const unsigned char c = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((c & 0xC0) != 0x80)
      break;
  }
}
} // namespace

ITextEntryControl::ITextEntryControl()
: IControl(IRECT())
{
  mDirty = false;
}

void ITextEntryControl::Open(IControl& target, int valIdx, const IRECT& bounds, const IText& style, const char* text)
{
  mTarget = &target;
  mValIdx = valIdx;
  // A null text opens an empty field.
  mEditText = text ? text : "";
  mAllSelected = true;
  mText = style;
  SetTargetAndDrawRECTs(bounds);
  SetDirty(false);
}

void ITextEntryControl::Close()
{
  mTarget = nullptr;
  mEditText.clear();
  SetDirty(false);
}

void ITextEntryControl::Commit()
{
  // Close clears the target and the text, so both are copied before it runs.
  IControl* pTarget = mTarget;
  const std::string text = mEditText;
  const int valIdx = mValIdx;
  Close();
  if (IGraphics* pGraphics = GetUI())
    pGraphics->SetControlValueAfterTextEdit(*pTarget, valIdx, text.c_str());
}

void ITextEntryControl::Draw(IGraphics& g)
{
  if (!IsOpen())
    return;
  g.FillRect(mText.mTEBGColor, mRECT);
  IRECT textBounds;
  const float width = g.MeasureText(mText, mEditText.c_str(), textBounds);
  const IText style = mText.WithFGColor(mText.mTEFGColor);
  // The selection band is drawn only when there is text. It sits under the text at the same
  // alignment, 1.2 times the text size tall.
  if (mAllSelected && !mEditText.empty())
  {
    const float left = mText.mAlign == EAlign::Near ? mRECT.L
                       : mText.mAlign == EAlign::Far ? mRECT.R - width
                                                     : mRECT.MW() - 0.5f * width;
    g.FillRect(IColor(80, 0, 120, 215), IRECT(left, mRECT.MH() - 0.6f * mText.mSize, left + width,
                                               mRECT.MH() + 0.6f * mText.mSize));
  }
  g.DrawText(style, mEditText.c_str(), mRECT);
  // The caret marks the end of the text for each alignment: right after it for Near, at the right
  // edge for Far, half its width right of centre otherwise.
  const float caretX = mText.mAlign == EAlign::Near ? mRECT.L + width
                       : mText.mAlign == EAlign::Far ? mRECT.R
                                                     : mRECT.MW() + 0.5f * width;
  g.DrawLine(mText.mTEFGColor, caretX, mRECT.MH() - 0.5f * mText.mSize, caretX, mRECT.MH() + 0.5f * mText.mSize);
  g.DrawRect(mText.mTEFGColor, mRECT);
}

void ITextEntryControl::OnMouseDown(float, float, const IMouseMod&)
{
  // A click inside the field drops the selection, so the next key appends instead of replacing.
  mAllSelected = false;
  SetDirty(false);
}

bool ITextEntryControl::OnKeyDown(float, float, const IKeyPress& key)
{
  if (!IsOpen())
    return false;
  switch (key.VK)
  {
    case kVK_RETURN:
      Commit();
      return true;
    case kVK_ESCAPE:
      Close();
      return true;
    // Both keys delete from the end: all of the text while it is selected, otherwise one
    // character.
    case kVK_BACK:
    case kVK_DELETE:
      if (mAllSelected)
        mEditText.clear();
      else
        PopCharacter(mEditText);
      break;
    // Arrows leave the text alone but still end the selection below.
    case kVK_LEFT:
    case kVK_RIGHT:
      break;
    default:
      // Printable text only: control characters never reach the field.
      if (key.utf8[0] == '\0' || static_cast<unsigned char>(key.utf8[0]) < 0x20 || key.utf8[0] == 0x7F)
        return true;
      // Typing over the selection replaces the whole text.
      if (mAllSelected)
        mEditText.clear();
      mEditText += key.utf8;
      break;
  }
  mAllSelected = false;
  SetDirty(false);
  return true;
}

} // namespace igraphics
} // namespace iplug
