/*
 * Owns the parameters and carries their values between the processor hook OnParamChange and the
 * editor hook OnParamChangeUI; this base routing only calls those hooks.
 */
#include "IPlugEditorDelegate.h"

#include <algorithm>

namespace iplug
{

IEditorDelegate::IEditorDelegate(int nParams)
{
  // A negative count reserves nothing, and the loop then adds no parameters.
  mParams.reserve(static_cast<size_t>(std::max(nParams, 0)));
  for (int i = 0; i < nParams; ++i)
    mParams.push_back(std::make_unique<IParam>());
}

void IEditorDelegate::OnParamChange(int paramIdx, EParamSource, int)
{
  // Source and offset are dropped, so an override of the one-argument hook sees every change.
  OnParamChange(paramIdx);
}

void IEditorDelegate::OnParamChange(int) {}

void IEditorDelegate::OnParamChangeUI(int, EParamSource) {}

void IEditorDelegate::OnParamReset(EParamSource source)
{
  for (int i = 0; i < NParams(); ++i)
  {
    // For each parameter the processor hook runs before the editor hook.
    OnParamChange(i, source);
    OnParamChangeUI(i, source);
  }
}

void IEditorDelegate::OnRestoreState()
{
  SendCurrentParamValuesFromDelegate();
}

void IEditorDelegate::OnUIOpen()
{
  SendCurrentParamValuesFromDelegate();
}

void IEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double, bool)
{
  // The value is not used here; only the editor hook runs.
  OnParamChangeUI(paramIdx, kDelegate);
}

void IEditorDelegate::SendParameterValueFromUI(int paramIdx, double normalizedValue)
{
  // Stored through SetNormalized, so the value is constrained before the editor hook sees it.
  GetParam(paramIdx)->SetNormalized(normalizedValue);
  OnParamChangeUI(paramIdx, kUI);
}

void IEditorDelegate::SendCurrentParamValuesFromDelegate()
{
  for (int i = 0; i < NParams(); ++i)
    SendParameterValueFromDelegate(i, GetParam(i)->GetNormalized(), true);
}

void IEditorDelegate::SetEditorSize(int width, int height)
{
  mEditorWidth = width;
  mEditorHeight = height;
}

void IEditorDelegate::SetSizeConstraints(int widthLo, int widthHi, int heightLo, int heightHi)
{
  // Limits may come in either order: (800, 400) gives minimum 400 and maximum 800.
  mMinWidth = std::min(widthLo, widthHi);
  mMaxWidth = std::max(widthLo, widthHi);
  mMinHeight = std::min(heightLo, heightHi);
  mMaxHeight = std::max(heightLo, heightHi);
}

} // namespace iplug
