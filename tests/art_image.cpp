/*
 * Loads a PNG from the resource folder into a Cairo image surface and reads it as a vertical film
 * strip of equal frames, each FrameHeight rows tall. Every pixel query goes through Pixel, so
 * Alpha, Luminance, FrameLuminance, SameFrames and CoveredPixels all see alpha forced to 255 when
 * Cairo loads the image without alpha. A surface that fails to load is destroyed and never stored,
 * so Loaded is false and the queries must not be called.
 */
#include "art_image.h"

#include <cstring>
#include <fstream>

int PngColourType(const std::string& path) {
  // Signature (8 bytes), IHDR length and type (8), width and height (8), bit depth (1), colour type.
  char header[26];
  std::ifstream in(path, std::ios::binary);
  // The chunk type sits after the 8-byte signature and the 4-byte chunk length, at offset 12. A
  // short file or a different first chunk gives -1.
  if (!in.read(header, sizeof header) || std::memcmp(header + 12, "IHDR", 4) != 0)
    return -1;
  return static_cast<unsigned char>(header[25]);
}

ArtImage::ArtImage(const std::string& name, int frames) {
  cairo_surface_t* surface = cairo_image_surface_create_from_png(ResourcePath(name).c_str());
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return;
  }
  mSurface.reset(surface);
  mWidth = cairo_image_surface_get_width(surface);
  mHeight = cairo_image_surface_get_height(surface);
  // Integer division drops leftover rows: a 1000-row image read as 3 frames gets 333-row frames,
  // and its last row is never read.
  mFrameHeight = mHeight / frames;
}

bool ArtImage::HasAlpha() const { return cairo_image_surface_get_format(mSurface.get()) == CAIRO_FORMAT_ARGB32; }

uint32_t ArtImage::Pixel(int frame, int x, int y) const {
  const unsigned char* data = cairo_image_surface_get_data(mSurface.get());
  const int stride = cairo_image_surface_get_stride(mSurface.get());
  uint32_t argb;
  // Frame f starts f * mFrameHeight rows down. For example, frame 2 of 40-row frames at y = 5
  // reads row 85. Cairo keeps each pixel as one native-endian 32-bit word, so memcpy yields
  // 0xAARRGGBB directly.
  std::memcpy(&argb, data + (frame * mFrameHeight + y) * stride + x * 4, sizeof argb);
  return HasAlpha() ? argb : argb | 0xff000000u;
}

double ArtImage::Luminance(int frame, int x, int y) const {
  const uint32_t p = Pixel(frame, x, y);
  // Uses the Rec. 709 weights on premultiplied channels. An opaque white pixel gives 1.0, and a
  // half-transparent white one stores about 128 per channel and gives about 0.5.
  return (0.2126 * ((p >> 16) & 0xff) + 0.7152 * ((p >> 8) & 0xff) + 0.0722 * (p & 0xff)) / 255.0;
}

double ArtImage::FrameLuminance(int frame) const {
  double sum = 0;
  for (int y = 0; y < mFrameHeight; ++y)
    for (int x = 0; x < mWidth; ++x)
      sum += Luminance(frame, x, y);
  return sum;
}

bool ArtImage::SameFrames(int a, int b) const {
  for (int y = 0; y < mFrameHeight; ++y)
    for (int x = 0; x < mWidth; ++x)
      if (Pixel(a, x, y) != Pixel(b, x, y))
        return false;
  return true;
}

int ArtImage::CoveredPixels(int frame, int top, int bottom) const {
  int count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < mWidth; ++x)
      count += Alpha(frame, x, y) != 0;
  return count;
}
