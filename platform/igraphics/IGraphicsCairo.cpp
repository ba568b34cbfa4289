// The context's drawing: its image, bitmaps, fonts and the drawing calls, through Cairo (text
// through FreeType), and the redraw of what is dirty.

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unistd.h>

#include "Controls/ICornerResizerControl.h"
#include "Controls/IPopupMenuControl.h"
#include "Controls/ITextEntryControl.h"
#include "IGraphics.h"
#include "IGraphicsResources.h"

namespace iplug
{
namespace igraphics
{

// A registered font: its Cairo face, which owns the FreeType face and its bytes. A text size is the
// height from the font's descender to its ascender, as the framework's font rasteriser takes it,
// so the em is that size times emPerSize.
struct FontFace
{
  // A Cairo reference that the destructor drops; the FreeType face and its bytes go when Cairo
  // drops its last one.
  cairo_font_face_t* face = nullptr;
  // 1.0 unless the font reports a positive ascender-to-descender height.
  double emPerSize = 1.0;
  ~FontFace()
  {
    if (face)
      cairo_font_face_destroy(face);
  }
};

namespace
{
// One FreeType library for the process: Cairo may keep faces alive past any one context.
std::mutex& FreeTypeMutex()
{
  // Guards FreeType use: both face creation and FT_Done_Face, which runs when Cairo releases a
  // face, not only inside a context's own calls.
  static std::mutex sMutex;
  return sMutex;
}

FT_Library FreeTypeLibrary()
{
  // The static is initialised once; a failed init stays null for the whole process, and every
  // later LoadFont fails.
  static FT_Library sLibrary = [] {
    FT_Library library = nullptr;
    return FT_Init_FreeType(&library) == 0 ? library : nullptr;
  }();
  return sLibrary;
}

// FreeType reads a memory face from the caller's buffer without copying it, so the bytes are kept
// here for as long as the face exists.
struct FaceData
{
  FT_Face ftFace = nullptr;
  std::vector<unsigned char> bytes;
};

// Cairo tells user data apart by the key's address; its contents are never read.
const cairo_user_data_key_t kFaceDataKey = {};

void DestroyFaceData(void* p)
{
  auto* pData = static_cast<FaceData*>(p);
  {
    std::lock_guard<std::mutex> lock(FreeTypeMutex());
    // The face is released before the bytes are freed, because it still reads from them.
    FT_Done_Face(pData->ftFace);
  }
  delete pData;
}

struct PngReader
{
  const std::vector<unsigned char>& data;
  size_t pos = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* out, unsigned int length)
{
  auto* pReader = static_cast<PngReader*>(closure);
  // When fewer bytes are left than Cairo asks for, the read fails, so a truncated PNG is an error
  // instead of a read past the vector; pos never exceeds size, so the subtraction cannot wrap.
  if (pReader->data.size() - pReader->pos < length)
    return CAIRO_STATUS_READ_ERROR;
  std::copy_n(pReader->data.begin() + static_cast<std::ptrdiff_t>(pReader->pos), length, out);
  pReader->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

cairo_operator_t OperatorOf(const IBlend* pBlend)
{
  // A null blend and any method not listed composite as OVER.
  switch (pBlend ? pBlend->mMethod : EBlend::Default)
  {
    case EBlend::SrcIn:
      return CAIRO_OPERATOR_IN;
    case EBlend::SrcOut:
      return CAIRO_OPERATOR_OUT;
    case EBlend::SrcAtop:
      return CAIRO_OPERATOR_ATOP;
    case EBlend::DstOver:
      return CAIRO_OPERATOR_DEST_OVER;
    case EBlend::DstIn:
      return CAIRO_OPERATOR_DEST_IN;
    case EBlend::DstOut:
      return CAIRO_OPERATOR_DEST_OUT;
    case EBlend::DstAtop:
      return CAIRO_OPERATOR_DEST_ATOP;
    case EBlend::Add:
      return CAIRO_OPERATOR_ADD;
    case EBlend::XOR:
      return CAIRO_OPERATOR_XOR;
    default:
      return CAIRO_OPERATOR_OVER;
  }
}

// Text lays out the same at every scale: no hinting, no metrics rounded to pixels.
void SetTextOptions(cairo_t* cr)
{
  // Applied to both the measuring and the drawing context, so measured widths match drawn text.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

std::mutex& ReportMutex()
{
  static std::mutex sMutex;
  return sMutex;
}
} // namespace

IBitmap::IBitmap(std::shared_ptr<APIBitmap> bitmap, int nFrames, bool framesAreHorizontal, const char* name)
: mAPIBitmap(std::move(bitmap))
, mN(std::max(nFrames, 1))
, mFramesAreHorizontal(framesAreHorizontal)
, mResourceName(name ? name : "")
{
  // Points are pixels divided by the bitmap's scale, truncated: 200 pixels at scale 2 is 100
  // points.
  mW = static_cast<int>(static_cast<float>(mAPIBitmap->PixelWidth()) / mAPIBitmap->GetScale());
  mH = static_cast<int>(static_cast<float>(mAPIBitmap->PixelHeight()) / mAPIBitmap->GetScale());
}

// An invalid bitmap reports scale 1.
float IBitmap::GetScale() const { return mAPIBitmap ? mAPIBitmap->GetScale() : 1.0f; }

IGraphics::IGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
: mDelegate(dlg)
, mWidth(w)
, mHeight(h)
, mFPS(fps)
, mDrawScale(scale)
, mTextEntry(std::make_unique<ITextEntryControl>())
, mPopupMenu(std::make_unique<IPopupMenuControl>())
{
  mTextEntry->SetDelegate(dlg);
  mPopupMenu->SetDelegate(dlg);
  // A 1×1 surface is enough for measuring. The context keeps its own reference to the surface, so
  // dropping this one leaves it alive.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  mMeasureCairo = cairo_create(surface);
  cairo_surface_destroy(surface);
  SetTextOptions(mMeasureCairo);
}

IGraphics::~IGraphics()
{
  // Controls go first: they may call back into the context as they are destroyed.
  mControls.clear();
  mCornerResizer.reset();
  mTextEntry.reset();
  mPopupMenu.reset();
  // Fonts and bitmaps go after the controls that may still hold them.
  mFonts.clear();
  mBitmaps.clear();
  if (mCairo)
    cairo_destroy(mCairo);
  if (mSurface)
    cairo_surface_destroy(mSurface);
  cairo_destroy(mMeasureCairo);
}

int IGraphics::PixelWidth() const
{
  // Both scales apply: 300 points at draw scale 1.5 and screen scale 2 is 900 pixels.
  return static_cast<int>(std::lround(static_cast<float>(mWidth) * GetTotalScale()));
}

int IGraphics::PixelHeight() const
{
  return static_cast<int>(std::lround(static_cast<float>(mHeight) * GetTotalScale()));
}

void IGraphics::EnsureSurface()
{
  // Zero sizes still get a 1×1 surface.
  const int w = std::max(PixelWidth(), 1);
  const int h = std::max(PixelHeight(), 1);
  // The surface is kept while the pixel size is unchanged. A new one starts without content, so
  // everything is redrawn; RGB24 has no alpha, so the image is opaque.
  if (mSurface && cairo_image_surface_get_width(mSurface) == w && cairo_image_surface_get_height(mSurface) == h)
    return;
  if (mCairo)
    cairo_destroy(mCairo);
  if (mSurface)
    cairo_surface_destroy(mSurface);
  mSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  mCairo = cairo_create(mSurface);
  SetTextOptions(mCairo);
  mRedrawAll = true;
}

void IGraphics::ReportResourceProblem(const char* name, const char* problem) const
{
  // The set is shared by every context in the process, so a name reported by one context is not
  // reported by another; the mutex guards it.
  static std::set<std::string> sReported;
  std::lock_guard<std::mutex> lock(ReportMutex());
  if (sReported.insert(name).second)
    std::fprintf(stderr, "IGraphics: resource \"%s\" %s; it is not drawn\n", name, problem);
}

bool IGraphics::ReadResource(const char* name, std::vector<unsigned char>& data) const
{
  // Only absolute paths are read; null and relative names fail and are reported as not found.
  return name && name[0] == '/' && ReadResourceFile(name, data);
}

IBitmap IGraphics::LoadBitmap(const char* name, int nStates, bool framesAreHorizontal, int)
{
  if (!name)
    return IBitmap();
  // Decoded surfaces are cached by name; each call still sets its own frame count and direction.
  auto it = mBitmaps.find(name);
  if (it == mBitmaps.end())
  {
    std::vector<unsigned char> data;
    if (!ReadResource(name, data))
    {
      ReportResourceProblem(name, "was not found");
      return IBitmap();
    }
    PngReader reader{data};
    // The PNG is decoded from memory through ReadPng.
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
    // Cairo returns an error surface rather than null, so the status is checked and the surface
    // destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
      cairo_surface_destroy(surface);
      ReportResourceProblem(name, "is not a readable PNG image");
      return IBitmap();
    }
    it = mBitmaps.emplace(name, std::make_shared<APIBitmap>(surface, BITMAP_RESOURCE_SCALE)).first;
  }
  return IBitmap(it->second, nStates, framesAreHorizontal, name);
}

// Bitmaps are resampled per scale when drawn, so the same bitmap serves every scale.
IBitmap IGraphics::GetScaledBitmap(const IBitmap& bitmap) { return bitmap; }

bool IGraphics::LoadFont(const char* fontID, const char* fileNameOrResID)
{
  std::vector<unsigned char> data;
  // A null ID, a null name and an unreadable file all report "was not found"; a null name is
  // reported as "(null)".
  if (!fontID || !fileNameOrResID || !ReadResource(fileNameOrResID, data))
  {
    ReportResourceProblem(fileNameOrResID ? fileNameOrResID : "(null)", "was not found");
    return false;
  }
  if (!LoadFont(fontID, data.data(), static_cast<int>(data.size())))
  {
    ReportResourceProblem(fileNameOrResID, "is not a readable font");
    return false;
  }
  return true;
}

bool IGraphics::LoadFont(const char* fontID, const void* pData, int dataSize)
{
  if (!fontID || !pData || dataSize <= 0)
    return false;
  auto pFaceData = std::make_unique<FaceData>();
  const auto* bytes = static_cast<const unsigned char*>(pData);
  // The bytes are copied, so the caller's buffer may go once this returns.
  pFaceData->bytes.assign(bytes, bytes + dataSize);
  {
    std::lock_guard<std::mutex> lock(FreeTypeMutex());
    FT_Library library = FreeTypeLibrary();
    if (!library || FT_New_Memory_Face(library, pFaceData->bytes.data(), static_cast<FT_Long>(dataSize), 0,
                                       &pFaceData->ftFace) != 0)
      return false;
  }
  cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(pFaceData->ftFace, 0);
  // The user data ties FaceData's lifetime to the Cairo face; if attaching it fails, Cairo never
  // took it, so it is freed here.
  if (cairo_font_face_set_user_data(face, &kFaceDataKey, pFaceData.get(), DestroyFaceData) != CAIRO_STATUS_SUCCESS)
  {
    cairo_font_face_destroy(face);
    DestroyFaceData(pFaceData.release());
    return false;
  }
  // From here on Cairo owns FaceData and frees it through DestroyFaceData.
  pFaceData.release();
  auto pFont = std::make_shared<FontFace>();
  pFont->face = face;
  const FT_Face ftFace = static_cast<FaceData*>(cairo_font_face_get_user_data(face, &kFaceDataKey))->ftFace;
  // The descender is negative, so this is the full height. With 1000 units per em, ascender 900
  // and descender -300, emPerSize is 1000/1200, and size 12 sets a 10-unit em.
  const double height = static_cast<double>(ftFace->ascender) - static_cast<double>(ftFace->descender);
  if (height > 0.0)
    pFont->emPerSize = static_cast<double>(ftFace->units_per_EM) / height;
  // A repeated ID replaces the earlier font; users still holding the old shared pointer keep it
  // alive.
  mFonts[fontID] = pFont;
  return true;
}

const FontFace* IGraphics::FindFont(const char* fontID) const
{
  const auto it = mFonts.find(fontID);
  return it != mFonts.end() ? it->second.get() : nullptr;
}

bool IGraphics::SetCairoFont(cairo_t* cr, const IText& text) const
{
  // An unknown font is reported once per name, and its text is neither measured nor drawn.
  const FontFace* pFont = FindFont(text.mFont);
  if (!pFont)
  {
    ReportResourceProblem(text.mFont, "is not a loaded font");
    return false;
  }
  cairo_set_font_face(cr, pFont->face);
  cairo_set_font_size(cr, text.mSize * pFont->emPerSize);
  return true;
}

float IGraphics::MeasureText(const IText& text, const char* str, IRECT& bounds) const
{
  // bounds is reset first, so an empty string or a missing font leaves a zero rectangle.
  bounds = IRECT();
  if (!str || !*str)
    return 0.0f;
  if (!SetCairoFont(mMeasureCairo, text))
    return 0.0f;
  cairo_text_extents_t extents;
  cairo_font_extents_t fontExtents;
  cairo_text_extents(mMeasureCairo, str, &extents);
  cairo_font_extents(mMeasureCairo, &fontExtents);
  // The width is the advance, that is how far the pen moves, not the ink; the height is the font's
  // ascent plus descent, whatever the string.
  const float width = static_cast<float>(extents.x_advance);
  bounds = IRECT(0.0f, 0.0f, width, static_cast<float>(fontExtents.ascent + fontExtents.descent));
  return width;
}

void IGraphics::AddToPainted(const IRECT& bounds)
{
  // Painted extents are collected only while DrawControl runs.
  if (mDrawingControl)
    mDrawingPainted = mDrawingPainted.Union(bounds);
}

void IGraphics::SetSourceColor(const IColor& color, const IBlend* pBlend)
{
  cairo_set_operator(mCairo, OperatorOf(pBlend));
  // Channels go from 0–255 to 0–1, and the alpha is multiplied by the blend weight: A 255 at
  // weight 0.5 gives 0.5.
  cairo_set_source_rgba(mCairo, color.R / 255.0, color.G / 255.0, color.B / 255.0,
                        color.A / 255.0 * static_cast<double>(BlendWeight(pBlend)));
}

void IGraphics::Fill(const IColor& color, const IBlend* pBlend)
{
  SetSourceColor(color, pBlend);
  cairo_fill(mCairo);
  // The operator goes back to OVER so a later call does not inherit this blend.
  cairo_set_operator(mCairo, CAIRO_OPERATOR_OVER);
}

void IGraphics::Stroke(const IColor& color, const IBlend* pBlend, float thickness)
{
  SetSourceColor(color, pBlend);
  cairo_set_line_width(mCairo, thickness);
  cairo_stroke(mCairo);
  cairo_set_operator(mCairo, CAIRO_OPERATOR_OVER);
}

void IGraphics::DrawBitmap(const IBitmap& bitmap, const IRECT& bounds, int frame, const IBlend* pBlend)
{
  if (!bitmap.IsValid())
    return;
  // The frame is clamped to 1..N. With 4 vertical frames in a 400-point bitmap, frame 3 starts at
  // srcY = 2 × 400 / 4 = 200.
  frame = std::clamp(frame, 1, bitmap.N());
  if (mCapturedFrames)
    mCapturedFrames->push_back(frame);
  int srcX = 0;
  int srcY = 0;
  if (bitmap.GetFramesAreHorizontal())
    srcX = (frame - 1) * bitmap.W() / bitmap.N();
  else
    srcY = (frame - 1) * bitmap.H() / bitmap.N();
  // Never more than one frame, whatever the rectangle.
  const IRECT cropped(bounds.L, bounds.T, bounds.L + std::min(bounds.W(), static_cast<float>(bitmap.FW())),
                      bounds.T + std::min(bounds.H(), static_cast<float>(bitmap.FH())));
  DrawBitmap(bitmap, cropped, srcX, srcY, pBlend);
}

void IGraphics::DrawBitmap(const IBitmap& bitmap, const IRECT& bounds, int srcX, int srcY, const IBlend* pBlend)
{
  // Nothing is drawn before the first EnsureSurface, for an invalid bitmap, or into an empty
  // rectangle.
  if (!bitmap.IsValid() || !mCairo || bounds.Empty())
    return;
  const float scale = GetTotalScale();
  cairo_surface_t* image = bitmap.GetAPIBitmap()->GetSurfaceForScale(scale);
  // The image is placed so that source point (srcX, srcY) lands on the rectangle's top-left
  // corner.
  const double originX = static_cast<double>(bounds.L) - srcX;
  const double originY = static_cast<double>(bounds.T) - srcY;
  cairo_save(mCairo);
  cairo_rectangle(mCairo, bounds.L, bounds.T, bounds.W(), bounds.H());
  cairo_clip(mCairo);
  cairo_translate(mCairo, originX, originY);
  // The surface holds pixels at the total scale; undoing that scale here cancels Draw's point
  // scale, so one image pixel covers one device pixel.
  cairo_scale(mCairo, 1.0 / scale, 1.0 / scale);
  cairo_set_source_surface(mCairo, image, 0.0, 0.0);
  // Whole pixels copy as they are; only an image between pixels is interpolated.
  const double pixelX = originX * scale;
  const double pixelY = originY * scale;
  // An origin of 10.5 at scale 2 is pixel 21, so it is copied as is; at scale 1 it is 10.5, so it
  // is interpolated.
  const bool aligned = pixelX == std::floor(pixelX) && pixelY == std::floor(pixelY);
  cairo_pattern_set_filter(cairo_get_source(mCairo), aligned ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
  cairo_set_operator(mCairo, OperatorOf(pBlend));
  const float weight = BlendWeight(pBlend);
  // A weight below 1 paints the image with that alpha.
  if (weight < 1.0f)
    cairo_paint_with_alpha(mCairo, weight);
  else
    cairo_paint(mCairo);
  cairo_restore(mCairo);
  AddToPainted(bounds);
}

void IGraphics::DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* pBlend)
{
  // The text is recorded before any check, so CaptureDraw collects it even without a loaded font
  // or a surface.
  if (mCapturedTexts && str)
    mCapturedTexts->push_back(str);
  if (!str || !*str || !mCairo || !SetCairoFont(mCairo, text))
    return;
  cairo_text_extents_t extents;
  cairo_font_extents_t fontExtents;
  cairo_text_extents(mCairo, str, &extents);
  cairo_font_extents(mCairo, &fontExtents);
  double x = bounds.L;
  // Inside bounds 0–100 with an advance of 40, Center puts the pen at 30 and Far at 60.
  if (text.mAlign == EAlign::Center)
    x = bounds.MW() - extents.x_advance / 2.0;
  else if (text.mAlign == EAlign::Far)
    x = bounds.R - extents.x_advance;
  // The baseline sits a descent above the bottom by default. Middle centres the ink height: mid
  // 50, ascent 10, descent 4 gives 53.
  double y = bounds.B - fontExtents.descent;
  if (text.mVAlign == EVAlign::Top)
    y = bounds.T + fontExtents.ascent;
  else if (text.mVAlign == EVAlign::Middle)
    y = bounds.MH() + (fontExtents.ascent - fontExtents.descent) / 2.0;

  cairo_save(mCairo);
  // The rotation turns around the centre of the bounds, converting degrees to radians.
  if (text.mAngle != 0.0f)
  {
    cairo_translate(mCairo, bounds.MW(), bounds.MH());
    cairo_rotate(mCairo, text.mAngle * M_PI / 180.0);
    cairo_translate(mCairo, -bounds.MW(), -bounds.MH());
  }
  SetSourceColor(text.mFGColor, pBlend);
  cairo_move_to(mCairo, x, y);
  cairo_show_text(mCairo, str);
  cairo_restore(mCairo);
  const IRECT ink(static_cast<float>(x + extents.x_bearing), static_cast<float>(y + extents.y_bearing),
                  static_cast<float>(x + extents.x_bearing + extents.width),
                  static_cast<float>(y + extents.y_bearing + extents.height));
  // Rotated ink is not measured, so its painted area is the bounds together with the unrotated
  // ink, padded by the text size; unrotated ink gets 1 point of padding for antialiasing.
  AddToPainted(text.mAngle != 0.0f ? bounds.Union(ink).GetPadded(text.mSize) : ink.GetPadded(1.0f));
}

void IGraphics::FillRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend)
{
  if (!mCairo)
    return;
  cairo_rectangle(mCairo, bounds.L, bounds.T, bounds.W(), bounds.H());
  Fill(color, pBlend);
  AddToPainted(bounds);
}

void IGraphics::DrawRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend, float thickness)
{
  // A corner radius of 0 makes RoundRectPath draw a plain rectangle.
  DrawRoundRect(color, bounds, 0.0f, pBlend, thickness);
}

namespace
{
void RoundRectPath(cairo_t* cr, const IRECT& r, float radius)
{
  // The radius is capped at half the shorter side: a 40×20 rectangle with radius 15 gets 10.
  const double rad = std::min<double>(radius, std::min(r.W(), r.H()) / 2.0);
  if (rad <= 0.0)
  {
    cairo_rectangle(cr, r.L, r.T, r.W(), r.H());
    return;
  }
  // A new sub-path keeps the first arc from joining an earlier current point; the arcs run
  // clockwise from the top right.
  cairo_new_sub_path(cr);
  cairo_arc(cr, r.R - rad, r.T + rad, rad, -M_PI / 2.0, 0.0);
  cairo_arc(cr, r.R - rad, r.B - rad, rad, 0.0, M_PI / 2.0);
  cairo_arc(cr, r.L + rad, r.B - rad, rad, M_PI / 2.0, M_PI);
  cairo_arc(cr, r.L + rad, r.T + rad, rad, M_PI, 3.0 * M_PI / 2.0);
  cairo_close_path(cr);
}

void EllipsePath(cairo_t* cr, const IRECT& r)
{
  cairo_save(cr);
  cairo_translate(cr, r.MW(), r.MH());
  // A unit circle scaled to the half sizes; the 1e-6 floor keeps the matrix invertible for a zero
  // width or height.
  cairo_scale(cr, std::max(r.W() / 2.0, 1e-6), std::max(r.H() / 2.0, 1e-6));
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * M_PI);
  // The path keeps its shape after the restore, but a later stroke uses the unscaled matrix, so
  // the line width is even all round.
  cairo_restore(cr);
}
} // namespace

void IGraphics::FillRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius, const IBlend* pBlend)
{
  if (!mCairo)
    return;
  RoundRectPath(mCairo, bounds, cornerRadius);
  Fill(color, pBlend);
  AddToPainted(bounds);
}

void IGraphics::DrawRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius, const IBlend* pBlend,
                              float thickness)
{
  if (!mCairo)
    return;
  RoundRectPath(mCairo, bounds, cornerRadius);
  Stroke(color, pBlend, thickness);
  // The stroke reaches outside the path, so the painted area is padded by the thickness.
  AddToPainted(bounds.GetPadded(thickness));
}

void IGraphics::FillEllipse(const IColor& color, const IRECT& bounds, const IBlend* pBlend)
{
  if (!mCairo)
    return;
  EllipsePath(mCairo, bounds);
  Fill(color, pBlend);
  AddToPainted(bounds);
}

void IGraphics::DrawEllipse(const IColor& color, const IRECT& bounds, const IBlend* pBlend, float thickness)
{
  if (!mCairo)
    return;
  EllipsePath(mCairo, bounds);
  Stroke(color, pBlend, thickness);
  AddToPainted(bounds.GetPadded(thickness));
}

void IGraphics::FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                             const IBlend* pBlend)
{
  if (!mCairo)
    return;
  cairo_move_to(mCairo, x1, y1);
  cairo_line_to(mCairo, x2, y2);
  cairo_line_to(mCairo, x3, y3);
  cairo_close_path(mCairo);
  Fill(color, pBlend);
  // The painted area is the triangle's bounding box.
  AddToPainted(IRECT(std::min({x1, x2, x3}), std::min({y1, y2, y3}), std::max({x1, x2, x3}), std::max({y1, y2, y3})));
}

void IGraphics::DrawLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlend* pBlend,
                         float thickness)
{
  if (!mCairo)
    return;
  cairo_move_to(mCairo, x1, y1);
  cairo_line_to(mCairo, x2, y2);
  Stroke(color, pBlend, thickness);
  // Padding by the thickness also covers the width of horizontal and vertical lines.
  AddToPainted(IRECT(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)).GetPadded(thickness));
}

void IGraphics::DrawControl(IControl& control)
{
  // Each drawing call adds to mDrawingPainted; the union becomes the control's painted rectangle,
  // which the next Draw clears as its old extent.
  mDrawingControl = &control;
  mDrawingPainted = IRECT();
  control.Draw(*this);
  control.SetPaintedRECT(mDrawingPainted);
  mDrawingControl = nullptr;
}

void IGraphics::CaptureDraw(IControl& control, std::vector<std::string>& texts, std::vector<int>& frames)
{
  EnsureSurface();
  mCapturedTexts = &texts;
  mCapturedFrames = &frames;
  cairo_save(mCairo);
  // A zero-size clip keeps every pixel unchanged while texts and frames are collected, and the
  // painted rectangle is still updated.
  cairo_rectangle(mCairo, 0.0, 0.0, 0.0, 0.0);
  cairo_clip(mCairo);
  DrawControl(control);
  cairo_restore(mCairo);
  mCapturedTexts = nullptr;
  mCapturedFrames = nullptr;
}

std::vector<IRECT> IGraphics::Draw()
{
  EnsureSurface();
  std::vector<IControl*> order;
  // Attached controls first, then special ones, so the entries paint on top.
  for (const std::unique_ptr<IControl>& pControl : mControls)
    order.push_back(pControl.get());
  for (IControl* pControl : SpecialControls())
    order.push_back(pControl);

  // Regions in points: each dirty control's old and present extent.
  std::vector<IRECT> regions;
  const bool drawAll = mRedrawAll;
  // A full redraw is one region covering the bounds; otherwise each dirty control gives its
  // current rectangle joined with its last painted one, so old ink is erased.
  if (drawAll)
    regions.push_back(GetBounds());
  else
  {
    for (IControl* pControl : order)
    {
      if (pControl->IsDirty())
        regions.push_back(pControl->GetRECT().Union(pControl->GetPaintedRECT()));
    }
  }
  mRedrawAll = false;

  const float scale = GetTotalScale();
  const IRECT pixelBounds(0.0f, 0.0f, static_cast<float>(PixelWidth()), static_cast<float>(PixelHeight()));
  std::vector<IRECT> drawn;
  // A control that now reaches beyond what was redrawn (a longer text) gets a second pass there.
  for (int pass = 0; pass < 2 && !regions.empty(); ++pass)
  {
    std::vector<IRECT> pixels;
    for (const IRECT& region : regions)
    {
      // Regions become whole device pixels inside the image, so clipping never cuts through a
      // pixel.
      const IRECT r = region.GetScaled(scale).GetPixelAligned().Intersect(pixelBounds);
      if (!r.Empty())
        pixels.push_back(r);
    }
    std::vector<bool> wasDirty;
    for (IControl* pControl : order)
    {
      // Only the first pass records dirtiness; the second pass has none, so it never schedules a
      // third. Every control's flag is cleared on each pass.
      wasDirty.push_back(pass == 0 ? pControl->IsDirty() || drawAll : false);
      pControl->ClearDirty();
    }
    if (pixels.empty())
      break;

    cairo_save(mCairo);
    for (const IRECT& r : pixels)
      cairo_rectangle(mCairo, r.L, r.T, r.W(), r.H());
    cairo_clip(mCairo);
    // The clipped regions are painted black before the controls draw over them.
    cairo_set_source_rgb(mCairo, 0.0, 0.0, 0.0);
    cairo_paint(mCairo);
    // From here on controls draw in points.
    cairo_scale(mCairo, scale, scale);
    std::vector<IRECT> pointRegions;
    for (const IRECT& r : pixels)
      pointRegions.push_back(r.GetScaled(1.0f / scale));
    std::vector<IRECT> beyond;
    for (size_t i = 0; i < order.size(); ++i)
    {
      IControl* pControl = order[i];
      if (pControl->IsHidden())
        continue;
      // A control is redrawn when its old or new extent touches a region, even if it is clean, so
      // overlapping controls repaint in order.
      const IRECT extent = pControl->GetRECT().Union(pControl->GetPaintedRECT());
      const bool touches = std::any_of(pointRegions.begin(), pointRegions.end(),
                                       [&](const IRECT& r) { return r.Intersects(extent); });
      if (!touches)
        continue;
      DrawControl(*pControl);
      const IRECT& painted = pControl->GetPaintedRECT();
      const bool covered = std::any_of(pointRegions.begin(), pointRegions.end(),
                                       [&](const IRECT& r) { return r.Contains(painted); });
      // A dirty control whose new ink is not inside a single region has that ink redrawn on the
      // second pass.
      if (wasDirty[i] && !painted.Empty() && !covered)
        beyond.push_back(painted);
    }
    cairo_restore(mCairo);
    drawn.insert(drawn.end(), pixels.begin(), pixels.end());
    regions = beyond;
  }
  // The flush makes the pixels current for anyone reading the surface directly.
  cairo_surface_flush(mSurface);
  if (!drawn.empty())
    ShowDrawnRegion(drawn);
  return drawn;
}

namespace
{
// Where a PNG is streamed: an open descriptor, and the errno of a write to it that failed.
struct PNGDestination
{
  int fd;
  // 0 while no write has failed.
  int failure = 0;
};

cairo_status_t WriteToDescriptor(void* closure, const unsigned char* data, unsigned int length)
{
  PNGDestination& destination = *static_cast<PNGDestination*>(closure);
  // Partial writes are repeated until every byte is out; EINTR is retried, and a write of 0 bytes
  // is reported as EIO.
  while (length > 0)
  {
    const ssize_t written = write(destination.fd, data, length);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
    {
      destination.failure = written < 0 ? errno : EIO;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    data += written;
    length -= static_cast<unsigned int>(written);
  }
  return CAIRO_STATUS_SUCCESS;
}
} // namespace

bool IGraphics::WritePNG(int fd, std::string& error)
{
  // Drawing first makes the PNG show the current state.
  Draw();
  PNGDestination destination{fd};
  const cairo_status_t status = cairo_surface_write_to_png_stream(mSurface, WriteToDescriptor, &destination);
  if (status != CAIRO_STATUS_SUCCESS)
  {
    // An errno from the descriptor is preferred over Cairo's more general status text.
    error = destination.failure != 0 ? std::strerror(destination.failure) : cairo_status_to_string(status);
    return false;
  }
  return true;
}

} // namespace igraphics
} // namespace iplug
