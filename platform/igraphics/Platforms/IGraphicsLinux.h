#pragma once
// The context in an X11 window: top-level, or a child of a host's window (how Linux hosts embed
// an editor). The context draws into its image; the window shows the parts just drawn and
// forwards mouse and keyboard to the context. The window's events are read when the user-interface
// loop calls ProcessEvents (a host's run loop watching GetEventFD, or the format's own timer).

#include <chrono>

#include "IGraphics.h"

typedef struct _XDisplay Display;

namespace iplug
{
namespace igraphics
{

class IGraphicsLinux : public IGraphics
{
public:
  using IGraphics::IGraphics;
  ~IGraphicsLinux() override;

  void* OpenWindow(void* pParent) override;
  void CloseWindow() override;
  bool WindowIsOpen() const override { return mDisplay != nullptr; }
  void PlatformResize() override;
  void SetMouseCursor(ECursor cursor) override;
  void HideMouseCursor(bool hide) override;
  void ProcessEvents() override;
  int GetEventFD() const override;

  // A top-level window's close button was pressed.
  bool CloseRequested() const { return mCloseRequested; }

protected:
  void ShowDrawnRegion(const std::vector<IRECT>& pixelRects) override;

private:
  void HandleEvent(void* pEvent);
  void UpdateCursor();

  Display* mDisplay = nullptr;
  unsigned long mWindow = 0;
  unsigned long mDeleteAtom = 0;
  unsigned long mResizeCursor = 0;
  unsigned long mBlankCursor = 0;
  void* mGC = nullptr;
  bool mTopLevel = false;
  bool mCloseRequested = false;
  float mLastX = 0.0f;
  float mLastY = 0.0f;
  unsigned long mLastPressTime = 0;
  float mLastPressX = -1e9f;
  float mLastPressY = -1e9f;
};

} // namespace igraphics
} // namespace iplug
