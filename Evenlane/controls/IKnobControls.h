#pragma once
// The editor's knobs, by the value text they print.

#include "IValueKnobBase.h"

// The parameter's display text and its unit label.
class IKnobControl : public IValueKnobBase
{
public:
  using IValueKnobBase::IValueKnobBase;
  void GetValueText(WDL_String& str) const override;
};

// A ratio parameter as "q : 1" up to 1 (q = 1 / ratio) and "1 : r" above it.
class IKnobControlRatio : public IValueKnobBase
{
public:
  using IValueKnobBase::IValueKnobBase;
  void GetValueText(WDL_String& str) const override;
};

// The parameter's display text without a label.
class IKnobControl2 : public IValueKnobBase
{
public:
  using IValueKnobBase::IValueKnobBase;
  void GetValueText(WDL_String& str) const override;
};
