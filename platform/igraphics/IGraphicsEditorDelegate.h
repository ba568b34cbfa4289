#pragma once
// The editor delegate of the graphics layer: makes the editor's graphics context through the
// plug-in's graphics-factory function, lays it out through its layout function, and keeps the
// bound controls in step with the parameters.
//
// Threads: user-interface thread.

#include <functional>
#include <memory>

#include "IPlugEditorDelegate.h"

namespace iplug
{
namespace igraphics
{

class IGraphics;

class IGEditorDelegate : public IEditorDelegate
{
public:
  explicit IGEditorDelegate(int nParams);
  ~IGEditorDelegate() override;

  // The editor's graphics context while the editor is open, else null.
  IGraphics* GetUI() const { return mGraphics.get(); }

  // Opens the editor: a new context from the graphics-factory function, the size and scale kept
  // from the last closing, the window (a child of pParent, or top-level when null), the layout,
  // then every parameter value pushed to the controls. Returns the native window, or null when no
  // context or window could be made (and then no context is left open).
  void* OpenWindow(void* pParent);
  // As OpenWindow, without a window: the context draws into its image only.
  bool OpenHeadless();
  // Keeps the size and scale, closes the window and deletes the context with its controls.
  void CloseWindow();

  // The editor's size in pixels: the open window's, or what the next opening will have.
  int GetEditorWindowWidth() const;
  int GetEditorWindowHeight() const;
  // Pixels per point of the screen the editor is shown on (2 on a high-density screen), for the
  // open editor and every later opening.
  void SetScreenScale(float scale);
  float GetScreenScale() const { return mScreenScale; }

  IGraphics* CreateGraphics();
  void LayoutUI(IGraphics* pGraphics);

  // Sets every control bound to the parameter (unless the user holds it), then OnParamChangeUI.
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override;
  // Sets the control with the tag, as a push from the delegate would.
  void SendControlValueFromDelegate(int ctrlTag, double normalizedValue);

protected:
  std::function<IGraphics*()> mMakeGraphicsFunc = nullptr;
  std::function<void(IGraphics* pGraphics)> mLayoutFunc = nullptr;

private:
  bool OpenGraphics(void* pParent, bool withWindow, void*& pView);

  std::unique_ptr<IGraphics> mGraphics;
  int mLastWidth = 0;
  int mLastHeight = 0;
  float mLastScale = 0.0f;
  float mScreenScale = 1.0f;
};

} // namespace igraphics
} // namespace iplug
