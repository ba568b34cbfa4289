#pragma once
// A set of component properties, made by a component descriptor and handed back with a render callback.
#include "AAX.h"
#include "AAX_Properties.h"

class AAX_IPropertyMap
{
public:
  virtual ~AAX_IPropertyMap() = default;
  virtual AAX_Result AddProperty(AAX_EProperty inProperty, AAX_CPropertyValue inValue) = 0;
  // Writes the value and returns true when the property is set.
  virtual bool GetProperty(AAX_EProperty inProperty, AAX_CPropertyValue* outValue) const = 0;
};
