#pragma once
#include <memory>
#include <vector>

#include "IPlugConstants.h"
#include "IPlugParameter.h"

namespace iplug
{

// The root of the plug-in: owns the parameters and is the channel through
// which parameter values travel between the processor and its editor.
class IEditorDelegate
{
public:
  explicit IEditorDelegate(int nParams);
  virtual ~IEditorDelegate() = default;
  IEditorDelegate(const IEditorDelegate&) = delete;
  IEditorDelegate& operator=(const IEditorDelegate&) = delete;

  IParam* GetParam(int paramIdx) { return mParams[paramIdx].get(); }
  const IParam* GetParam(int paramIdx) const { return mParams[paramIdx].get(); }
  int NParams() const { return static_cast<int>(mParams.size()); }

  // Every change reaches the one-argument hook, whatever its source and offset.
  virtual void OnParamChange(int paramIdx, EParamSource source, int sampleOffset = -1);
  virtual void OnParamChange(int paramIdx);
  // The editor side's reaction to a parameter value.
  virtual void OnParamChangeUI(int paramIdx, EParamSource source = kUnknown);
  // Replays OnParamChange then OnParamChangeUI for every parameter in index order.
  virtual void OnParamReset(EParamSource source);
  // After a state or preset was restored: the editor takes every value.
  virtual void OnRestoreState();
  // When the editor opens: it takes every value.
  virtual void OnUIOpen();

  // Processor to editor: the bound controls take the value, then OnParamChangeUI.
  virtual void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized);
  // Editor edit: store the value, then OnParamChangeUI.
  virtual void SendParameterValueFromUI(int paramIdx, double normalizedValue);
  void SendCurrentParamValuesFromDelegate();
  // The editor's gesture on a parameter begins and ends; the format tells the host.
  virtual void BeginInformHostOfParamChangeFromUI(int) {}
  virtual void EndInformHostOfParamChangeFromUI(int) {}
  // The editor asks for a new size in pixels; true when the host took it.
  virtual bool EditorResizeFromUI(int, int, bool) { return false; }

  void SetEditorSize(int width, int height);
  // The smaller of each pair of limits becomes the minimum.
  void SetSizeConstraints(int widthLo, int widthHi, int heightLo, int heightHi);
  int GetEditorWidth() const { return mEditorWidth; }
  int GetEditorHeight() const { return mEditorHeight; }
  int GetMinWidth() const { return mMinWidth; }
  int GetMaxWidth() const { return mMaxWidth; }
  int GetMinHeight() const { return mMinHeight; }
  int GetMaxHeight() const { return mMaxHeight; }

private:
  std::vector<std::unique_ptr<IParam>> mParams;
  int mEditorWidth = 0;
  int mEditorHeight = 0;
  int mMinWidth = 0;
  int mMaxWidth = 0;
  int mMinHeight = 0;
  int mMaxHeight = 0;
};

} // namespace iplug
