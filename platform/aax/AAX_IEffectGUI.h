#pragma once
// The effect's GUI object as the host sees it: made by the effect's creation callback with ID
// kAAX_ProcPtrID_Create_EffectGUI holding one reference, which the host releases when done with it. The host gives it
// a view container (its native window) to open the editor in, asks for the editor's size, and
// wakes it periodically on its user-interface thread.
#include "AAX.h"
#include "ACFBase.h"

class AAX_IEffectParameters;

// The kind of native window a view container holds.
enum AAX_EViewContainer_Type : int32_t
{
  AAX_eViewContainer_Type_NULL = 0,
  AAX_eViewContainer_Type_NSView = 1,
  AAX_eViewContainer_Type_HWND = 3,
  AAX_eViewContainer_Type_X11Window = 16
};

class AAX_IViewContainer
{
public:
  virtual ~AAX_IViewContainer() = default;
  virtual int32_t GetType() = 0;
  virtual void* GetPtr() = 0;
};

struct AAX_Point
{
  float vert = 0.0f;
  float horz = 0.0f;
};

class AAX_IEffectGUI : public IACFUnknown
{
public:
  // The parameters object whose editor the GUI shows; it outlives the GUI object.
  virtual AAX_Result Initialize(AAX_IEffectParameters* iParameters) = 0;
  // Opens the editor in the container's window; null closes it.
  virtual AAX_Result SetViewContainer(AAX_IViewContainer* iViewContainer) = 0;
  // The editor's size in pixels.
  virtual AAX_Result GetViewSize(AAX_Point* oEffectViewSize) const = 0;
  // The host's periodic call on its user-interface thread.
  virtual AAX_Result TimerWakeup() = 0;

protected:
  // Released, never deleted: answers of QueryInterface may hold it.
  virtual ~AAX_IEffectGUI() = default;
};

using AAX_CCreateEffectGUIProc = AAX_IEffectGUI* (*)();
