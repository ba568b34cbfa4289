#pragma once
// The editor's bitmaps as the build wrote them, read back with Cairo, frame by frame.

#include <cairo.h>
#include <cstdint>
#include <memory>
#include <string>

// The build's resource folder.
inline std::string ResourcePath(const std::string& name) { return std::string(EVENLANE_RESOURCE_DIR) + "/" + name; }

// The colour type byte of a PNG file's header: 6 with an alpha channel, 2 without; -1 if unreadable.
int PngColourType(const std::string& path);

class ArtImage {
public:
  // Reads the file from the resource folder as a film strip of the given number of frames.
  ArtImage(const std::string& name, int frames);

  bool Loaded() const { return mSurface != nullptr; }
  int Width() const { return mWidth; }             // pixels
  int Height() const { return mHeight; }           // pixels, all frames
  int FrameHeight() const { return mFrameHeight; } // pixels
  bool HasAlpha() const;

  // Pixel (x, y) of frame (0 for the first), premultiplied as Cairo keeps it.
  uint8_t Alpha(int frame, int x, int y) const { return static_cast<uint8_t>(Pixel(frame, x, y) >> 24); }
  // Light of the pixel as shown over black, 0 to 1.
  double Luminance(int frame, int x, int y) const;
  // Sum of Luminance over the frame.
  double FrameLuminance(int frame) const;
  // Whether two frames hold the same pixels.
  bool SameFrames(int a, int b) const;
  // Number of pixels whose alpha is not 0 in the rows [top, bottom) of the frame.
  int CoveredPixels(int frame, int top, int bottom) const;
  // Argb of pixel (x, y), alpha forced to 255 for an image without alpha.
  uint32_t Pixel(int frame, int x, int y) const;

private:
  struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  };
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> mSurface;
  int mWidth = 0;
  int mHeight = 0;
  int mFrameHeight = 0;
};
