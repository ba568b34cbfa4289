#pragma once
// The value types of the graphics layer: rectangles, colours, text styles, blends, bitmaps,
// mouse and key state, and the vector controls' style.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace iplug
{
namespace igraphics
{

class APIBitmap;
class IBitmap;

enum class EDirection
{
  Vertical = 0,
  Horizontal
};

enum class EVShape
{
  Rectangle = 0,
  Ellipse,
  Triangle,
  EndsRounded,
  AllRounded
};

enum class EBlend
{
  SrcOver = 0,
  SrcIn,
  SrcOut,
  SrcAtop,
  DstOver,
  DstIn,
  DstOut,
  DstAtop,
  Add,
  XOR,
  Default = SrcOver
};

enum class EUIResizerMode
{
  Scale = 0,
  Size
};

enum class EAlign
{
  Near = 0,
  Center,
  Far
};

enum class EVAlign
{
  Top = 0,
  Middle,
  Bottom
};

enum class ECursor
{
  ARROW = 0,
  SIZENWSE
};

// The nine colours of a vector control's style, in this order.
enum EVColor
{
  kBG = 0,
  kFG,
  kOFF = kFG,
  kPR,
  kON = kPR,
  kFR,
  kHL,
  kSH,
  kX1,
  kX2,
  kX3,
  kNumVColors
};

// Alpha, red, green, blue, each 0 to 255.
struct IColor
{
  int A = 255;
  int R = 0;
  int G = 0;
  int B = 0;

  constexpr IColor() = default;
  constexpr IColor(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) {}

  constexpr bool operator==(const IColor& other) const
  {
    return A == other.A && R == other.R && G == other.G && B == other.B;
  }
  constexpr bool operator!=(const IColor& other) const { return !(*this == other); }
};

// How a drawing is composited: the operator and an opacity weight 0 to 1.
struct IBlend
{
  EBlend mMethod = EBlend::Default;
  float mWeight = 1.0f;

  constexpr IBlend() = default;
  constexpr IBlend(EBlend method, float weight) : mMethod(method), mWeight(weight) {}
};

inline float BlendWeight(const IBlend* pBlend) { return pBlend ? std::clamp(pBlend->mWeight, 0.0f, 1.0f) : 1.0f; }

// A text style: font, size, colours and alignment.
struct IText
{
  static constexpr int kMaxFontIDLen = 64; // 63 characters and the terminator

  float mSize;
  IColor mFGColor;
  IColor mTEBGColor;
  IColor mTEFGColor;
  float mAngle;
  EAlign mAlign;
  EVAlign mVAlign;
  char mFont[kMaxFontIDLen] = {};

  constexpr IText(float size, const IColor& color, const char* fontID, EAlign align, EVAlign valign, float angle,
                  const IColor& teBGColor, const IColor& teFGColor)
  : mSize(size)
  , mFGColor(color)
  , mTEBGColor(teBGColor)
  , mTEFGColor(teFGColor)
  , mAngle(angle)
  , mAlign(align)
  , mVAlign(valign)
  {
    for (int i = 0; fontID && fontID[i] && i < kMaxFontIDLen - 1; ++i)
      mFont[i] = fontID[i];
  }

  IText WithFGColor(const IColor& color) const
  {
    IText text = *this;
    text.mFGColor = color;
    return text;
  }
  IText WithSize(float size) const
  {
    IText text = *this;
    text.mSize = size;
    return text;
  }
  IText WithAlign(EAlign align) const
  {
    IText text = *this;
    text.mAlign = align;
    return text;
  }
  IText WithVAlign(EVAlign valign) const
  {
    IText text = *this;
    text.mVAlign = valign;
    return text;
  }
};

// A rectangle in points: left, top, right, bottom.
struct IRECT
{
  float L = 0.0f;
  float T = 0.0f;
  float R = 0.0f;
  float B = 0.0f;

  constexpr IRECT() = default;
  constexpr IRECT(float l, float t, float r, float b) : L(l), T(t), R(r), B(b) {}

  float W() const { return R - L; }
  float H() const { return B - T; }
  float MW() const { return 0.5f * (L + R); }
  float MH() const { return 0.5f * (T + B); }
  float Area() const { return W() * H(); }
  bool Empty() const { return !(R > L && B > T); }

  bool operator==(const IRECT& o) const { return L == o.L && T == o.T && R == o.R && B == o.B; }
  bool operator!=(const IRECT& o) const { return !(*this == o); }

  // Left and top edges inside, right and bottom outside.
  bool Contains(float x, float y) const { return x >= L && x < R && y >= T && y < B; }
  bool Contains(const IRECT& o) const { return !Empty() && o.L >= L && o.R <= R && o.T >= T && o.B <= B; }
  bool Intersects(const IRECT& o) const { return !Empty() && !o.Empty() && o.L < R && o.R > L && o.T < B && o.B > T; }

  IRECT Union(const IRECT& o) const
  {
    if (Empty())
      return o;
    if (o.Empty())
      return *this;
    return IRECT(std::min(L, o.L), std::min(T, o.T), std::max(R, o.R), std::max(B, o.B));
  }
  IRECT Intersect(const IRECT& o) const
  {
    if (!Intersects(o))
      return IRECT();
    return IRECT(std::max(L, o.L), std::max(T, o.T), std::min(R, o.R), std::min(B, o.B));
  }

  IRECT GetScaled(float scale) const { return IRECT(L * scale, T * scale, R * scale, B * scale); }
  // Grows (positive) or shrinks (negative) every edge by padding.
  IRECT GetPadded(float padding) const { return IRECT(L - padding, T - padding, R + padding, B + padding); }
  IRECT GetTranslated(float x, float y) const { return IRECT(L + x, T + y, R + x, B + y); }
  // The smallest rectangle of whole pixels that holds this one.
  IRECT GetPixelAligned() const { return IRECT(std::floor(L), std::floor(T), std::ceil(R), std::ceil(B)); }

  IRECT GetFromLeft(float w) const { return IRECT(L, T, L + w, B); }
  IRECT GetFromRight(float w) const { return IRECT(R - w, T, R, B); }
  IRECT GetFromTop(float h) const { return IRECT(L, T, R, T + h); }
  IRECT GetFromBottom(float h) const { return IRECT(L, B - h, R, B); }
  IRECT GetReducedFromTop(float h) const { return IRECT(L, T + h, R, B); }
  IRECT GetReducedFromBottom(float h) const { return IRECT(L, T, R, B - h); }

  // A w x h rectangle with this one's centre.
  IRECT GetCentredInside(float w, float h) const
  {
    const float x = MW() - 0.5f * w;
    const float y = MH() - 0.5f * h;
    return IRECT(x, y, x + w, y + h);
  }
  // A square of side size with this one's centre.
  IRECT GetCentredInside(float size) const { return GetCentredInside(size, size); }
  // One frame of the bitmap with this one's centre.
  IRECT GetCentredInside(const IBitmap& bitmap) const;

  // Scaled by fraction about the centre.
  IRECT GetScaledAboutCentre(float fraction) const { return GetCentredInside(W() * fraction, H() * fraction); }

  // Slice index of numSlices equal slices along the direction.
  IRECT SubRect(EDirection direction, int numSlices, int index) const
  {
    const float n = static_cast<float>(numSlices);
    const float i = static_cast<float>(index);
    if (direction == EDirection::Vertical)
    {
      const float h = H() / n;
      return IRECT(L, T + i * h, R, T + (i + 1.0f) * h);
    }
    const float w = W() / n;
    return IRECT(L + i * w, T, L + (i + 1.0f) * w, B);
  }
};

// Mouse buttons and modifier keys at the moment of an event.
struct IMouseMod
{
  bool L = false;
  bool R = false;
  bool S = false; // Shift
  bool C = false; // Control
  bool A = false; // Alt (Option)

  constexpr IMouseMod() = default;
  constexpr IMouseMod(bool l, bool r = false, bool s = false, bool c = false, bool a = false)
  : L(l), R(r), S(s), C(c), A(a)
  {
  }
};

// Virtual key codes of the keys the editor handles beyond printable text.
enum EVirtualKey
{
  kVK_NONE = 0,
  kVK_BACK = 0x08,
  kVK_TAB = 0x09,
  kVK_RETURN = 0x0D,
  kVK_ESCAPE = 0x1B,
  kVK_LEFT = 0x25,
  kVK_UP = 0x26,
  kVK_RIGHT = 0x27,
  kVK_DOWN = 0x28,
  kVK_DELETE = 0x2E
};

// One key press: its text (UTF-8, empty for keys without one) and its virtual key.
struct IKeyPress
{
  char utf8[8] = {};
  int VK = kVK_NONE;
  bool S = false;
  bool C = false;
  bool A = false;

  IKeyPress(const char* text, int vk, bool shift = false, bool ctrl = false, bool alt = false)
  : VK(vk), S(shift), C(ctrl), A(alt)
  {
    for (size_t i = 0; text && text[i] && i < sizeof(utf8) - 1; ++i)
      utf8[i] = text[i];
  }
};

// An image loaded for drawing, and a film strip over it. The image may be stored at a higher
// resolution than points (scale 2: two pixels per point); sizes below are in points.
class IBitmap
{
public:
  IBitmap() = default;
  IBitmap(std::shared_ptr<APIBitmap> bitmap, int nFrames, bool framesAreHorizontal, const char* name);

  bool IsValid() const { return mAPIBitmap != nullptr; }
  APIBitmap* GetAPIBitmap() const { return mAPIBitmap.get(); }
  // Size of the whole image in points.
  int W() const { return mW; }
  int H() const { return mH; }
  // Size of one frame in points (integer division by the frame count).
  int FW() const { return mFramesAreHorizontal ? mW / mN : mW; }
  int FH() const { return mFramesAreHorizontal ? mH : mH / mN; }
  int N() const { return mN; }
  bool GetFramesAreHorizontal() const { return mFramesAreHorizontal; }
  const char* GetResourceName() const { return mResourceName.c_str(); }
  // Pixels per point of the stored image.
  float GetScale() const;

private:
  std::shared_ptr<APIBitmap> mAPIBitmap;
  int mW = 0;
  int mH = 0;
  int mN = 1;
  bool mFramesAreHorizontal = false;
  std::string mResourceName;
};

inline IRECT IRECT::GetCentredInside(const IBitmap& bitmap) const
{
  return GetCentredInside(static_cast<float>(bitmap.FW()), static_cast<float>(bitmap.FH()));
}

// The nine colours of a vector control, in EVColor order.
struct IVColorSpec
{
  IColor mColors[kNumVColors];

  const IColor& GetColor(EVColor color) const { return mColors[color]; }
};

// The look of a vector control.
struct IVStyle
{
  bool hideCursor;
  bool showLabel;
  bool showValue;
  bool drawFrame;
  bool drawShadows;
  bool emboss;
  float roundness;
  float frameThickness;
  float shadowOffset;
  float widgetFrac;
  float angle;
  IVColorSpec colorSpec;
  IText labelText;
  IText valueText;
};

} // namespace igraphics
} // namespace iplug
