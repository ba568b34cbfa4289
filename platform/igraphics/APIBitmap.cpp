/*
 * Owns a cairo image surface and at most one resampled copy of it, and destroys both in the
 * destructor. GetSurfaceForScale returns the stored surface when the draw scale equals the image's
 * own scale. It reuses the cached copy when the copy's scale matches. Otherwise it replaces the
 * copy with a newly resampled one.
 */
#include "APIBitmap.h"

#include <cairo.h>
#include <cmath>

namespace iplug
{
namespace igraphics
{

APIBitmap::APIBitmap(cairo_surface_t* surface, float scale)
: mSurface(surface)
, mWidth(cairo_image_surface_get_width(surface))
, mHeight(cairo_image_surface_get_height(surface))
, mScale(scale)
{
}

APIBitmap::~APIBitmap()
{
  if (mScaledSurface)
    cairo_surface_destroy(mScaledSurface);
  cairo_surface_destroy(mSurface);
}

cairo_surface_t* APIBitmap::GetSurfaceForScale(float drawScale)
{
  // This is an exact float comparison, so only the scale passed in at construction skips
  // resampling.
  if (drawScale == mScale)
    return mSurface;
  if (mScaledSurface && mScaledScale == drawScale)
    return mScaledSurface;
  // One resampled copy at a time: a drag of the resize corner passes through many scales.
  if (mScaledSurface)
    cairo_surface_destroy(mScaledSurface);
  // Cleared before the new copy is made, so a failed resample leaves no pointer to a destroyed
  // surface.
  mScaledSurface = nullptr;
  // For example, mScale 2 drawn at 1.5 gives a ratio of 0.75, so a 400 by 200 image becomes 300 by
  // 150.
  const double ratio = static_cast<double>(drawScale) / static_cast<double>(mScale);
  const int w = static_cast<int>(std::lround(mWidth * ratio));
  const int h = static_cast<int>(std::lround(mHeight * ratio));
  // The size is at least 1 by 1, so a tiny ratio still yields a valid surface.
  cairo_surface_t* scaled = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(w, 1), std::max(h, 1));
  cairo_t* cr = cairo_create(scaled);
  cairo_scale(cr, ratio, ratio);
  cairo_set_source_surface(cr, mSurface, 0.0, 0.0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  // Padding repeats the edge pixels, so filtering does not blend transparent pixels into the
  // copy's borders.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  // The rectangle is in source pixels; after cairo_scale it covers the whole destination.
  cairo_rectangle(cr, 0.0, 0.0, mWidth, mHeight);
  cairo_fill(cr);
  cairo_destroy(cr);
  // On failure the original is returned and nothing is cached, so the next call tries again.
  if (cairo_surface_status(scaled) != CAIRO_STATUS_SUCCESS)
  {
    cairo_surface_destroy(scaled);
    return mSurface;
  }
  mScaledSurface = scaled;
  mScaledScale = drawScale;
  return mScaledSurface;
}

} // namespace igraphics
} // namespace iplug
