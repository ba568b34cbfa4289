#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "IPlugConstants.h"
#include "wdlstring.h"

namespace iplug
{

// One automatable parameter: its definition, its current value (in its own
// units, readable from any thread) and the mapping to the host's 0..1 range.
class IParam
{
public:
  enum EParamType
  {
    kTypeNone,
    kTypeBool,
    kTypeInt,
    kTypeEnum,
    kTypeDouble
  };

  enum EParamUnit
  {
    kUnitPercentage,
    kUnitSeconds,
    kUnitMilliseconds,
    kUnitSamples,
    kUnitDB,
    kUnitLinearGain,
    kUnitPan,
    kUnitPhase,
    kUnitDegrees,
    kUnitMeters,
    kUnitRate,
    kUnitRatio,
    kUnitFrequency,
    kUnitOctaves,
    kUnitCents,
    kUnitAbsCents,
    kUnitSemitones,
    kUnitMIDINote,
    kUnitMIDICtrlNum,
    kUnitBPM,
    kUnitBeats,
    kUnitCustom
  };

  enum EFlags
  {
    kFlagsNone = 0,
    kFlagCannotAutomate = 0x1,
    kFlagStepped = 0x2,
    kFlagNegateDisplay = 0x4,
    kFlagSignDisplay = 0x8,
    kFlagMeta = 0x10
  };

  using DisplayFunc = std::function<void(double, WDL_String&)>;

  // Maps between the normalised position n and the value v.
  struct Shape
  {
    virtual ~Shape() = default;
    virtual std::unique_ptr<Shape> Clone() const = 0;
    // Called once the parameter's range is known.
    virtual void Init(const IParam&) {}
    virtual double NormalizedToValue(double n, const IParam& param) const = 0;
    virtual double ValueToNormalized(double v, const IParam& param) const = 0;
  };

  struct ShapeLinear : Shape
  {
    std::unique_ptr<Shape> Clone() const override { return std::make_unique<ShapeLinear>(*this); }
    double NormalizedToValue(double n, const IParam& param) const override;
    double ValueToNormalized(double v, const IParam& param) const override;
  };

  // v = min + n^shape (max - min)
  struct ShapePowCurve : Shape
  {
    explicit ShapePowCurve(double shape) : mShape(shape) {}
    std::unique_ptr<Shape> Clone() const override { return std::make_unique<ShapePowCurve>(*this); }
    double NormalizedToValue(double n, const IParam& param) const override;
    double ValueToNormalized(double v, const IParam& param) const override;

    double mShape;
  };

  // v = e^(a + n m): equal ratios for equal steps of n.
  struct ShapeExp : Shape
  {
    std::unique_ptr<Shape> Clone() const override { return std::make_unique<ShapeExp>(*this); }
    void Init(const IParam& param) override;
    double NormalizedToValue(double n, const IParam& param) const override;
    double ValueToNormalized(double v, const IParam& param) const override;

    double mAdd = 1.0;
    double mMul = 1.0;
  };

  IParam();
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;

  void InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                  const char* label = "", int flags = 0, const char* group = "",
                  const Shape& shape = ShapeLinear(), EParamUnit unit = kUnitCustom,
                  DisplayFunc displayFunc = nullptr);
  void InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label = "",
               int flags = 0, const char* group = "");
  // The item texts follow as const char* arguments, one per item; none are set when listItems is null.
  void InitEnum(const char* name, int defaultVal, int nEnums, const char* label = "", int flags = 0,
                const char* group = "", const char* listItems = nullptr, ...);

  // Appends a text shown instead of the number for exactly this value.
  void SetDisplayText(double value, const char* text);

  // Stepped parameters snap to the step (halves away from zero), then the range clamps.
  double Constrain(double value) const;
  double ToNormalized(double value) const;
  double FromNormalized(double normalizedValue) const;
  // The normalised position of the value that n maps to: n snapped to a step.
  double ConstrainNormalized(double normalizedValue) const { return ToNormalized(FromNormalized(normalizedValue)); }

  void Set(double value) { mValue.store(Constrain(value)); }
  void SetNormalized(double normalizedValue) { Set(FromNormalized(normalizedValue)); }
  void SetToDefault() { mValue.store(mDefault); }

  double Value() const { return mValue.load(); }
  double GetNormalized() const { return ToNormalized(Value()); }
  double GetDefault(bool normalized = false) const { return normalized ? ToNormalized(mDefault) : mDefault; }
  bool Bool() const { return Value() >= 0.5; }
  int Int() const { return static_cast<int>(Value()); }

  const char* GetName() const { return mName; }
  const char* GetGroup() const { return mParamGroup; }
  // Empty while a display text exists for the current value taken as a whole number.
  const char* GetLabel() const;
  EParamType Type() const { return mType; }
  EParamUnit Unit() const { return mUnit; }
  int GetFlags() const { return mFlags; }
  bool GetStepped() const { return (mFlags & kFlagStepped) != 0; }
  bool GetMeta() const { return (mFlags & kFlagMeta) != 0; }
  bool GetCanAutomate() const { return (mFlags & kFlagCannotAutomate) == 0; }
  double GetMin() const { return mMin; }
  double GetMax() const { return mMax; }
  double GetRange() const { return mMax - mMin; }
  double GetStep() const { return mStep; }
  int GetDisplayPrecision() const { return mDisplayPrecision; }
  const Shape& GetShape() const { return *mShape; }

  int NDisplayTexts() const { return static_cast<int>(mDisplayTexts.size()); }
  // The text registered for exactly this value, or "".
  const char* GetDisplayText(double value) const;
  const char* GetDisplayTextAtIdx(int idx, double* pValue = nullptr) const;
  // The value whose display text is exactly text; false when none is.
  bool MapDisplayText(const char* text, double* pValue) const;
  // A display text gives its value; otherwise a number is parsed (not for
  // enumerations, which give 0) and constrained.
  double StringToValue(const char* text) const;

  void GetDisplay(WDL_String& display, bool withDisplayText = true) const
  {
    GetDisplay(Value(), false, display, withDisplayText);
  }
  void GetDisplay(double value, bool normalized, WDL_String& display, bool withDisplayText = true) const;
  // The display of the current value, then a blank and the label when there is one.
  void GetDisplayWithLabel(WDL_String& display, bool withDisplayText = true) const;

private:
  EParamType mType = kTypeNone;
  EParamUnit mUnit = kUnitCustom;
  std::atomic<double> mValue{0.0};
  double mMin = 0.0;
  double mMax = 1.0;
  double mStep = 1.0;
  double mDefault = 0.0;
  int mDisplayPrecision = 0;
  int mFlags = 0;
  char mName[MAX_PARAM_NAME_LEN] = {};
  char mLabel[MAX_PARAM_LABEL_LEN] = {};
  char mParamGroup[MAX_PARAM_GROUP_LEN] = {};
  std::unique_ptr<Shape> mShape;
  DisplayFunc mDisplayFunction;
  std::vector<std::pair<double, std::string>> mDisplayTexts;
};

} // namespace iplug
