/*
 * Each knob builds its value text from its parameter: the display with its label, a ratio
 * formatted here, or the display alone.
 */
#include "IKnobControls.h"

void IKnobControl::GetValueText(WDL_String& str) const { GetParam()->GetDisplayWithLabel(str, true); }

void IKnobControlRatio::GetValueText(WDL_String& str) const
{
  const float r = static_cast<float>(GetParam()->Value());
  // Fixed notation, two decimals, of the single-precision value widened to double.
  if (r <= 1.0f)
  {
    // Ratio 0.5 gives q = 2 and "2.00 : 1"; ratio 1 gives "1.00 : 1"; ratio 4 takes the else
    // branch and gives "1 : 4.00".
    const float q = 1.0f / r;
    str.SetFormatted(64, "%.2f : 1", static_cast<double>(q));
  }
  else
  {
    str.SetFormatted(64, "1 : %.2f", static_cast<double>(r));
  }
}

void IKnobControl2::GetValueText(WDL_String& str) const
{
  const iplug::IParam* pParam = GetParam();
  pParam->GetDisplay(pParam->Value(), false, str, true);
}
