/*
 * Implements the AAX GUI object that binds to one IPlugAAX instance and forwards the host's view
 * and timer calls to its editor. Initialize registers the object with the plug-in and builds the
 * editor probe; PlugGone or the destructor undoes that link. The object deletes itself when its
 * reference count, which starts at one, reaches zero.
 */
#include "IPlugAAX_GUI.h"

#include "IGraphics.h"
#include "IPlugAAX.h"
#include "IPlugEditorProbe.h"

namespace iplug
{
AAX_IEffectGUI* AAX_CALLBACK AAX_CEffectGUI_IPLUG::Create()
{
  return new AAX_CEffectGUI_IPLUG;
}

AAX_CEffectGUI_IPLUG::~AAX_CEffectGUI_IPLUG()
{
  if (mPlug)
  {
    mPlug->CloseWindow();
    mPlug->GUIDestroyed(this);
  }
}

acfUInt32 AAX_CEffectGUI_IPLUG::Release()
{
  const acfUInt32 remaining = --mRefCount;
  if (remaining == 0)
    delete this;
  return remaining;
}

AAX_Result AAX_CEffectGUI_IPLUG::Initialize(AAX_IEffectParameters* iParameters)
{
  if (!iParameters)
    return AAX_ERROR_NULL_ARGUMENT;
  // Re-initialising detaches from any earlier plug-in, so that plug-in no longer holds this object
  // in its list.
  if (mPlug)
    mPlug->GUIDestroyed(this);
  mParameters = iParameters;
  // Parameters that are not an IPlugAAX leave mPlug and the probe empty, so later view calls
  // return AAX_ERROR_NULL_OBJECT.
  mPlug = dynamic_cast<IPlugAAX*>(iParameters);
  mProbe.reset();
  if (mPlug)
  {
    mPlug->GUIMade(this);
    mProbe = std::make_unique<IPlugEditorProbe>(*mPlug);
  }
  return AAX_SUCCESS;
}

void AAX_CEffectGUI_IPLUG::PlugGone()
{
  if (mPlug)
    mPlug->CloseWindow();
  mPlug = nullptr;
  mParameters = nullptr;
  if (mProbe)
    mProbe->PlugGone();
}

AAX_Result AAX_CEffectGUI_IPLUG::SetViewContainer(AAX_IViewContainer* iViewContainer)
{
  if (!mPlug)
    return AAX_ERROR_NULL_OBJECT;
  if (!iViewContainer)
  {
    mPlug->CloseWindow();
    return AAX_SUCCESS;
  }
  if (iViewContainer->GetType() != AAX_eViewContainer_Type_X11Window)
    return AAX_ERROR_INVALID_ARGUMENT;
  return mPlug->OpenWindow(iViewContainer->GetPtr()) ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_CEffectGUI_IPLUG::GetViewSize(AAX_Point* oEffectViewSize) const
{
  if (!oEffectViewSize)
    return AAX_ERROR_NULL_ARGUMENT;
  if (!mPlug)
    return AAX_ERROR_NULL_OBJECT;
  const igraphics::IGraphics* pGraphics = mPlug->GetUI();
  // Before the editor exists, the size comes from the plug-in's configured editor size.
  oEffectViewSize->horz = static_cast<float>(pGraphics ? pGraphics->WindowWidth() : mPlug->GetEditorWidth());
  oEffectViewSize->vert = static_cast<float>(pGraphics ? pGraphics->WindowHeight() : mPlug->GetEditorHeight());
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::TimerWakeup()
{
  if (mPlug)
    mPlug->OnUITick();
  return AAX_SUCCESS;
}

ACFRESULT AAX_CEffectGUI_IPLUG::QueryInterface(acfIID inIID, void** outInterface)
{
  if (!outInterface)
    return ACF_E_POINTER;
  *outInterface = nullptr;
  if (inIID != igraphics::kIGraphicsProbeACFID || !mProbe)
    return ACF_E_NOINTERFACE;
  // The returned interface counts against this object, so the caller must Release it.
  AddRef();
  *outInterface = static_cast<IPlugAAXProbeSource*>(this);
  return ACF_OK;
}

igraphics::IGraphicsProbe* AAX_CEffectGUI_IPLUG::GetProbe() { return mProbe.get(); }
} // namespace iplug
