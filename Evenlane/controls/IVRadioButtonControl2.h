#pragma once
// A text-only radio group: the option texts side by side (or stacked), the selected one in the
// style's pressed colour and the others in its X1 colour, without button shapes. Selection and
// hovering stay the framework's.

#include <initializer_list>

#include "IControls.h"

class IVRadioButtonControl2 : public iplug::igraphics::IVRadioButtonControl
{
public:
  IVRadioButtonControl2(const iplug::igraphics::IRECT& bounds, int paramIdx,
                        const std::initializer_list<const char*>& options, const char* label,
                        const iplug::igraphics::IVStyle& style, iplug::igraphics::EVShape shape,
                        iplug::igraphics::EDirection direction, float buttonSize);

  void DrawWidget(iplug::igraphics::IGraphics& g) override;
};
