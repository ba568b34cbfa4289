#pragma once
// A decoded image as the drawing back end holds it, with copies resampled for the scales it is
// drawn at, so that every draw is a plain copy of pixels.

typedef struct _cairo_surface cairo_surface_t;

namespace iplug
{
namespace igraphics
{

class APIBitmap
{
public:
  // Takes over the surface; scale is the image's pixels per point.
  APIBitmap(cairo_surface_t* surface, float scale);
  ~APIBitmap();
  APIBitmap(const APIBitmap&) = delete;
  APIBitmap& operator=(const APIBitmap&) = delete;

  int PixelWidth() const { return mWidth; }
  int PixelHeight() const { return mHeight; }
  float GetScale() const { return mScale; }
  cairo_surface_t* GetSurface() const { return mSurface; }
  // The image at drawScale pixels per point (the stored surface itself at its own scale).
  cairo_surface_t* GetSurfaceForScale(float drawScale);

private:
  cairo_surface_t* mSurface;
  int mWidth;
  int mHeight;
  float mScale;
  cairo_surface_t* mScaledSurface = nullptr;
  float mScaledScale = 0.0f;
};

} // namespace igraphics
} // namespace iplug
