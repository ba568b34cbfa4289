#pragma once
// The editor's graphics context: owns the attached controls, the loaded bitmaps and fonts, routes
// mouse and keyboard events to the controls and redraws the dirty ones into an image of
// width x height points at draw scale x screen scale pixels per point. A platform class shows that
// image in a window; the context alone draws headless.
//
// Threads: everything here runs on the user-interface thread.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "APIBitmap.h"
#include "IControl.h"

typedef struct _cairo cairo_t;

namespace iplug
{
namespace igraphics
{

class ICornerResizerControl;
class ITextEntryControl;
class IPopupMenuControl;
struct FontFace;

class IGraphics
{
public:
  IGraphics(IGEditorDelegate& dlg, int w, int h, int fps = 60, float scale = 1.0f);
  virtual ~IGraphics();
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  // Platform window. The context itself has none: it draws headless.
  // Opens the window, a child of pParent (a native window) or a top-level window when null;
  // returns the native window, null when none could be opened.
  virtual void* OpenWindow(void* pParent);
  virtual void CloseWindow() {}
  virtual bool WindowIsOpen() const { return false; }
  // The window follows WindowWidth() x WindowHeight() at the screen scale.
  virtual void PlatformResize() {}
  virtual void SetMouseCursor(ECursor cursor) { mCursor = cursor; }
  virtual void HideMouseCursor(bool hide) { mCursorHidden = hide; }
  // The window's pending events, and the connection a run loop watches for new ones (-1: none).
  virtual void ProcessEvents() {}
  virtual int GetEventFD() const { return -1; }
  ECursor GetMouseCursor() const { return mCursor; }
  bool GetMouseCursorHidden() const { return mCursorHidden; }

  // Building the editor.
  // Loads the bitmap and attaches it without parameter as the first control, behind all others.
  void AttachBackground(const char* fileName);
  void AttachCornerResizer(EUIResizerMode sizeMode = EUIResizerMode::Scale, bool layoutOnResize = false,
                           const IColor& color = COLOR_TRANSLUCENT, const IColor& mouseOverColor = COLOR_BLACK,
                           const IColor& dragColor = COLOR_BLACK, float size = 20.0f);
  // Takes ownership of the control, appends it to the draw order and registers its tag.
  IControl* AttachControl(IControl* pControl, int ctrlTag = kNoTag, const char* group = "");
  // The film strip of nStates frames. targetScale is accepted for compatibility; bitmaps are
  // resampled for whatever scale they are drawn at. An invalid bitmap when the resource is missing
  // or unreadable (reported once on stderr).
  IBitmap LoadBitmap(const char* name, int nStates = 1, bool framesAreHorizontal = false, int targetScale = 0);
  // The bitmap again from the cache, for the current scale.
  IBitmap GetScaledBitmap(const IBitmap& bitmap);
  // Registers a TrueType font under the ID, from a resource or file, or from memory.
  bool LoadFont(const char* fontID, const char* fileNameOrResID);
  bool LoadFont(const char* fontID, const void* pData, int dataSize);
  void SetScaleConstraints(float lo, float hi);
  float GetMinScale() const { return mMinScale; }
  float GetMaxScale() const { return mMaxScale; }
  void EnableMouseOver(bool enable) { mEnableMouseOver = enable; }
  bool MouseOverEnabled() const { return mEnableMouseOver; }
  void SetLayoutOnResize(bool layoutOnResize) { mLayoutOnResize = layoutOnResize; }
  bool GetLayoutOnResize() const { return mLayoutOnResize; }

  int NControls() const { return static_cast<int>(mControls.size()); }
  IControl* GetControl(int idx) const;
  IControl* GetControlWithTag(int ctrlTag) const;
  ICornerResizerControl* GetCornerResizer() const { return mCornerResizer.get(); }
  ITextEntryControl* GetTextEntryControl() const { return mTextEntry.get(); }
  IPopupMenuControl* GetPopupMenuControl() const { return mPopupMenu.get(); }
  void ForControlWithParam(int paramIdx, const std::function<void(IControl&)>& func);
  // Every control of the list bound to the parameter, in any of its values.
  void DisableControl(int paramIdx, bool disable);
  void HideControl(int paramIdx, bool hide);
  // Sets the controls other than caller bound to the same parameter as caller's value index.
  void UpdatePeers(IControl* pCaller, int callerValIdx);

  IGEditorDelegate* GetDelegate() const { return &mDelegate; }

  // Size and scale. Points stay Width() x Height(); pixels are points x draw scale x screen scale.
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  int FPS() const { return mFPS; }
  float GetDrawScale() const { return mDrawScale; }
  float GetScreenScale() const { return mScreenScale; }
  float GetTotalScale() const { return mDrawScale * mScreenScale; }
  int WindowWidth() const;
  int WindowHeight() const;
  IRECT GetBounds() const { return IRECT(0.0f, 0.0f, static_cast<float>(mWidth), static_cast<float>(mHeight)); }
  // The size as the delegate allows it and the scale clamped to its limits; nothing happens when
  // neither changes. Releases the mouse, rescales the corner, tells the host, resizes every
  // control and redraws everything; the layout runs again only when asked to on resize.
  void Resize(int w, int h, float scale, bool needsPlatformResize = true);
  void SetScreenScale(float scale);
  bool GetResizingInProcess() const { return mResizingInProcess; }
  void StartDragResize() { mResizingInProcess = true; }

  // Events, in points.
  void OnMouseDown(float x, float y, const IMouseMod& mod);
  void OnMouseUp(float x, float y, const IMouseMod& mod);
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod);
  void OnMouseDblClick(float x, float y, const IMouseMod& mod);
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float d);
  void OnMouseOver(float x, float y, const IMouseMod& mod);
  void OnMouseOut();
  // True when a control or the value entry used the key.
  bool OnKeyDown(float x, float y, const IKeyPress& key);
  void ReleaseMouseCapture();
  bool ControlIsCaptured(const IControl* pControl) const { return pControl && pControl == mCapturedControl; }
  IControl* GetCapturedControl() const { return mCapturedControl; }
  IControl* GetMouseOverControl() const { return mMouseOverControl; }
  // The control that a click at the point reaches: the corner first, then the topmost visible,
  // enabled control that is hit.
  IControl* GetMouseControl(float x, float y, bool mouseOver = false) const;

  // Value entry over a control: a menu of the parameter's display texts when it has any, else a
  // text field in the control's text style. The typed or chosen value reaches the control through
  // SetValueFromUserInput.
  void PromptUserInput(IControl& control, const IRECT& bounds, int valIdx = 0);
  bool IsValueEntryOpen() const;
  // Applies typed text to the value index of the control: a display text, or a number that the
  // parameter parses. Text that is neither changes nothing; returns whether it was applied.
  bool SetControlValueAfterTextEdit(IControl& control, int valIdx, const char* text);
  void SetControlValueAfterPopupMenu(IControl& control, int valIdx, int item);

  // Redrawing.
  void SetAllControlsDirty();
  bool IsDirty() const;
  // Draws what is dirty once a frame is due at the context's frame rate.
  void OnDisplayTimer();
  // Draws what changed since the last call (everything on the first call and after a resize)
  // into the image; returns the pixel rectangles drawn, empty when nothing was.
  std::vector<IRECT> Draw();
  // The image as last drawn: opaque RGB pixels, WindowWidth x WindowHeight x screen scale.
  cairo_surface_t* GetDrawSurface() const { return mSurface; }
  int PixelWidth() const;
  int PixelHeight() const;
  // Draws what is dirty, then writes the image as PNG into the open descriptor (a file the caller
  // made, wherever it lies); false with a message on failure.
  bool WritePNG(int fd, std::string& error);

  // Draws the control nowhere, collecting the texts and film-strip frames it would draw.
  void CaptureDraw(IControl& control, std::vector<std::string>& texts, std::vector<int>& frames);

  // Drawing calls for controls, in points.
  void DrawBitmap(const IBitmap& bitmap, const IRECT& bounds, int frame = 1, const IBlend* pBlend = nullptr);
  // The part of the bitmap from (srcX, srcY) in points that fills bounds.
  void DrawBitmap(const IBitmap& bitmap, const IRECT& bounds, int srcX, int srcY, const IBlend* pBlend);
  void DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* pBlend = nullptr);
  // The width of the text in points; bounds becomes the rectangle the text takes at the origin.
  float MeasureText(const IText& text, const char* str, IRECT& bounds) const;
  void FillRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend = nullptr);
  void DrawRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend = nullptr, float thickness = 1.0f);
  void FillRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius, const IBlend* pBlend = nullptr);
  void DrawRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius, const IBlend* pBlend = nullptr,
                     float thickness = 1.0f);
  void FillEllipse(const IColor& color, const IRECT& bounds, const IBlend* pBlend = nullptr);
  void DrawEllipse(const IColor& color, const IRECT& bounds, const IBlend* pBlend = nullptr, float thickness = 1.0f);
  void FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                    const IBlend* pBlend = nullptr);
  void DrawLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlend* pBlend = nullptr,
                float thickness = 1.0f);

protected:
  // The bytes of a resource (a PNG or TTF file) by name; the platform class knows where its
  // resources live. The context alone takes absolute paths only.
  virtual bool ReadResource(const char* name, std::vector<unsigned char>& data) const;
  // One line on stderr the first time a resource of this name is missing or unreadable.
  void ReportResourceProblem(const char* name, const char* problem) const;
  // The platform window shows the pixel rectangles just drawn.
  virtual void ShowDrawnRegion(const std::vector<IRECT>&) {}

private:
  void DrawControl(IControl& control);
  void AddToPainted(const IRECT& bounds);
  void EnsureSurface();
  void BeginGesture(IControl& control);
  void EndGesture();
  void SetMouseOverControl(IControl* pControl, float x, float y, const IMouseMod& mod);
  const FontFace* FindFont(const char* fontID) const;
  bool SetCairoFont(cairo_t* cr, const IText& text) const;
  void SetSourceColor(const IColor& color, const IBlend* pBlend);
  void Fill(const IColor& color, const IBlend* pBlend);
  void Stroke(const IColor& color, const IBlend* pBlend, float thickness);
  void OnDragResize(float x, float y);
  void CloseValueEntry();
  std::vector<IControl*> SpecialControls() const;

  IGEditorDelegate& mDelegate;
  int mWidth;
  int mHeight;
  int mFPS;
  float mDrawScale;
  float mScreenScale = 1.0f;
  float mMinScale = DEFAULT_MIN_DRAW_SCALE;
  float mMaxScale = DEFAULT_MAX_DRAW_SCALE;
  bool mEnableMouseOver = false;
  bool mLayoutOnResize = false;
  bool mResizingInProcess = false;
  EUIResizerMode mGUISizeMode = EUIResizerMode::Scale;
  float mMouseDownX = 0.0f;
  float mMouseDownY = 0.0f;
  ECursor mCursor = ECursor::ARROW;
  bool mCursorHidden = false;

  std::vector<std::unique_ptr<IControl>> mControls;
  std::map<int, IControl*> mTags;
  std::unique_ptr<ICornerResizerControl> mCornerResizer;
  std::unique_ptr<ITextEntryControl> mTextEntry;
  std::unique_ptr<IPopupMenuControl> mPopupMenu;
  IControl* mCapturedControl = nullptr;
  IControl* mMouseOverControl = nullptr;
  std::vector<int> mGestureParams;

  std::map<std::string, std::shared_ptr<APIBitmap>> mBitmaps;
  std::map<std::string, std::shared_ptr<FontFace>> mFonts;
  std::set<std::string> mReported;

  cairo_surface_t* mSurface = nullptr;
  cairo_t* mCairo = nullptr;
  // Text is measured before anything is drawn, so measuring has a context of its own.
  cairo_t* mMeasureCairo = nullptr;
  bool mRedrawAll = true;
  IControl* mDrawingControl = nullptr;
  std::vector<std::string>* mCapturedTexts = nullptr;
  std::vector<int>* mCapturedFrames = nullptr;
  std::chrono::steady_clock::time_point mLastFrame;
  IRECT mDrawingPainted;
};

} // namespace igraphics
} // namespace iplug
