/*
 * Defines a parameter's range, snapping, display and the shapes that map its value to the host's
 * 0..1 range. InitDouble is the common path: InitInt and InitEnum reach it with a step of 1, and
 * the shape is set up only after the range. Conversions pass through Constrain in both directions,
 * and display tries a display function, then exact-value texts, then number formatting.
 */
#include "IPlugParameter.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace iplug
{
namespace
{
template <int N>
void CopyText(char (&dst)[N], const char* src)
{
  // Copies at most N-1 characters and terminates; a null source gives an empty string.
  std::strncpy(dst, src ? src : "", N - 1);
  dst[N - 1] = '\0';
}

// As many decimals as the step has, at most MAX_PARAM_DISPLAY_PRECISION.
int PrecisionForStep(double step)
{
  int precision = 0;
  // Multiplies by ten until the step is whole: 0.25 gives 2.5 then 25, so two decimals; a step
  // like 1/3 stops at the cap.
  while (precision < MAX_PARAM_DISPLAY_PRECISION && step != std::floor(step))
  {
    step *= 10.0;
    ++precision;
  }
  return precision;
}
} // namespace

double IParam::ShapeLinear::NormalizedToValue(double n, const IParam& param) const
{
  return param.GetMin() + n * param.GetRange();
}

double IParam::ShapeLinear::ValueToNormalized(double v, const IParam& param) const
{
  return (v - param.GetMin()) / param.GetRange();
}

double IParam::ShapePowCurve::NormalizedToValue(double n, const IParam& param) const
{
  // With shape 2 over 0..100, n 0.5 gives 25, and 25 maps back to 0.5 through the inverse power.
  return param.GetMin() + std::pow(n, mShape) * param.GetRange();
}

double IParam::ShapePowCurve::ValueToNormalized(double v, const IParam& param) const
{
  return std::pow((v - param.GetMin()) / param.GetRange(), 1.0 / mShape);
}

void IParam::ShapeExp::Init(const IParam& param)
{
  // The logarithm needs a positive bottom.
  const double min = param.GetMin() > 0.0 ? param.GetMin() : 1e-8;
  // n 0 gives min and n 1 gives max: over 20..20000, n 0.5 gives sqrt(20 x 20000), about 632.
  mAdd = std::log(min);
  mMul = std::log(param.GetMax()) - mAdd;
}

double IParam::ShapeExp::NormalizedToValue(double n, const IParam&) const
{
  return std::exp(mAdd + n * mMul);
}

double IParam::ShapeExp::ValueToNormalized(double v, const IParam&) const
{
  return (std::log(v) - mAdd) / mMul;
}

IParam::IParam() : mShape(std::make_unique<ShapeLinear>()) {}

void IParam::InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                        const char* label, int flags, const char* group, const Shape& shape,
                        EParamUnit unit, DisplayFunc displayFunc)
{
  // Set only when unset, so InitInt and InitEnum, which call through here, keep their own type.
  if (mType == kTypeNone)
    mType = kTypeDouble;

  CopyText(mName, name);
  CopyText(mLabel, label);
  CopyText(mParamGroup, group);
  mMin = minVal;
  // The range is at least one step: 0..0 with step 1 becomes 0..1.
  mMax = std::max(maxVal, minVal + step);
  mStep = step;
  mDefault = defaultVal;
  mUnit = unit;
  mFlags = flags;
  mDisplayFunction = std::move(displayFunc);
  Set(defaultVal);
  mDisplayPrecision = PrecisionForStep(step);
  mShape = shape.Clone();
  // After min and max are stored, since the shape's Init reads the range.
  mShape->Init(*this);
}

void IParam::InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label, int flags,
                     const char* group)
{
  if (mType == kTypeNone)
    mType = kTypeInt;

  InitDouble(name, defaultVal, minVal, maxVal, 1.0, label, flags | kFlagStepped, group);
}

void IParam::InitEnum(const char* name, int defaultVal, int nEnums, const char* label, int flags,
                      const char* group, const char* listItems, ...)
{
  if (mType == kTypeNone)
    mType = kTypeEnum;

  InitInt(name, defaultVal, 0, nEnums - 1, label, flags | kFlagStepped, group);

  if (listItems)
  {
    // Texts go to values 0, 1, ...; the caller passes nEnums - 1 further const char* arguments
    // after listItems.
    SetDisplayText(0, listItems);
    va_list args;
    va_start(args, listItems);
    for (int i = 1; i < nEnums; ++i)
      SetDisplayText(i, va_arg(args, const char*));
    va_end(args);
  }
}

void IParam::SetDisplayText(double value, const char* text)
{
  mDisplayTexts.emplace_back(value, text ? text : "");
}

double IParam::Constrain(double value) const
{
  // A value that is not a number never becomes the parameter's value.
  if (std::isnan(value))
    value = mMin;

  if (GetStepped())
    value = std::round(value / mStep) * mStep;

  return std::clamp(value, mMin, mMax);
}

double IParam::ToNormalized(double value) const
{
  // Clamped so no shape hands the host a position outside 0..1.
  return std::clamp(mShape->ValueToNormalized(Constrain(value), *this), 0.0, 1.0);
}

double IParam::FromNormalized(double normalizedValue) const
{
  return Constrain(mShape->NormalizedToValue(normalizedValue, *this));
}

const char* IParam::GetLabel() const
{
  // The value is truncated before the lookup, so 1.7 looks up the text for 1.
  return *GetDisplayText(static_cast<int>(Value())) ? "" : mLabel;
}

const char* IParam::GetDisplayText(double value) const
{
  for (const auto& entry : mDisplayTexts)
  {
    if (entry.first == value)
      return entry.second.c_str();
  }
  return "";
}

const char* IParam::GetDisplayTextAtIdx(int idx, double* pValue) const
{
  if (idx < 0 || idx >= NDisplayTexts())
    return "";
  if (pValue)
    *pValue = mDisplayTexts[idx].first;
  return mDisplayTexts[idx].second.c_str();
}

bool IParam::MapDisplayText(const char* text, double* pValue) const
{
  for (const auto& entry : mDisplayTexts)
  {
    if (entry.second == text)
    {
      *pValue = entry.first;
      return true;
    }
  }
  return false;
}

double IParam::StringToValue(const char* text) const
{
  double value = 0.0;
  if (MapDisplayText(text, &value))
    return value;
  // Enumerations and booleans with no matching text give 0 rather than a parsed number.
  if (mType == kTypeEnum || mType == kTypeBool)
    return 0.0;

  value = std::strtod(text, nullptr);
  // Undoes the display negation, so typing the shown text gives back the stored value.
  if (mFlags & kFlagNegateDisplay)
    value = -value;
  return Constrain(value);
}

void IParam::GetDisplay(double value, bool normalized, WDL_String& display, bool withDisplayText) const
{
  if (normalized)
    value = FromNormalized(value);

  if (mDisplayFunction)
  {
    // A display function replaces both the texts and the number formatting.
    mDisplayFunction(value, display);
    return;
  }

  if (withDisplayText)
  {
    const char* text = GetDisplayText(value);
    if (*text)
    {
      display.Set(text);
      return;
    }
  }

  double displayValue = value;
  if (mFlags & kFlagNegateDisplay)
    displayValue = -displayValue;
  // Negative zero shows as zero.
  if (displayValue == 0.0)
    displayValue = 0.0;

  // Precision 0 prints a rounded integer; with kFlagSignDisplay nonzero values gain a sign, e.g.
  // 1.5 at precision 2 shows "+1.50" while zero stays "0.00".
  if (mDisplayPrecision == 0)
    display.SetFormatted(MAX_PARAM_DISPLAY_LEN, "%lld", std::llround(displayValue));
  else if ((mFlags & kFlagSignDisplay) && displayValue != 0.0)
    display.SetFormatted(MAX_PARAM_DISPLAY_LEN, "%+.*f", mDisplayPrecision, displayValue);
  else
    display.SetFormatted(MAX_PARAM_DISPLAY_LEN, "%.*f", mDisplayPrecision, displayValue);
}

void IParam::GetDisplayWithLabel(WDL_String& display, bool withDisplayText) const
{
  // Shows the current value; the label is left out when GetLabel finds a display text for it.
  GetDisplay(display, withDisplayText);
  const char* label = GetLabel();
  if (*label)
  {
    display.Append(" ");
    display.Append(label);
  }
}

} // namespace iplug
