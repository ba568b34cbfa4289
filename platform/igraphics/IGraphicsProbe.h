#pragma once
// What a stand-in host may ask of a plug-in's editor beyond what a real host does, so that pictures
// and control dumps can be made without a display: open it headless, run one tick of its timers,
// write its picture, and describe each control as it is now. The format's view object answers
// for it: the VST3 view through its interface IPlugVST3ProbeSource (kIGraphicsProbeIID), the AAX
// GUI object when queried with kIGraphicsProbeACFID. Plain data crosses the module boundary only.

#include <cstdint>

namespace iplug
{
namespace igraphics
{

// What a view object is queried with for the probe: the four words of the VST3 interface ID of
// the view's probe source, and the four-character code of an AAX (ACF) interface.
constexpr uint32_t kIGraphicsProbeIID[4] = {0x45564E4C, 0x50524F42, 0x45000000, 0x00000002}; // "EVNLPROBE"
constexpr uint32_t kIGraphicsProbeACFID = 0x49477072; // 'IGpr'

struct IControlInfo
{
  static constexpr int kMaxOptions = 8;

  char className[64];       // without namespace
  float rect[4];            // left, top, right, bottom in points
  int tag;                  // -1 for none
  int paramIdx;             // -1 for none
  char paramName[32];
  double value;             // normalised, as stored
  int frames;               // 0 when the control shows no film strip
  int frame;                // the frame it draws now
  bool disabled;
  bool hidden;
  float blend;
  bool isKnob;
  char text[64];            // a knob's value text
  int nOptions;             // radio groups: their options, a missing one as an empty text
  char options[kMaxOptions][32];
  bool optionPresent[kMaxOptions];
  int selected;
};

class IGraphicsProbe
{
public:
  // Opens the editor with no window.
  virtual bool OpenHeadless() = 0;
  // Pixels per point of the screen, for the open editor (window or not) and later openings.
  virtual void SetScreenScale(float scale) = 0;
  // One tick of the idle timer, then a redraw of what changed.
  virtual void Idle() = 0;
  // The picture of the editor as now drawn, as PNG into the open descriptor; false with a reason.
  virtual bool WritePNG(int fd, char* error, int errorSize) = 0;
  virtual int Width() = 0;
  virtual int Height() = 0;
  virtual float PixelsPerPoint() = 0;
  virtual void GetResizerRect(float rect[4]) = 0;
  virtual int NControls() = 0;
  virtual bool GetControlInfo(int idx, IControlInfo& info) = 0;

protected:
  ~IGraphicsProbe() = default;
};

} // namespace igraphics
} // namespace iplug
