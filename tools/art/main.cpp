// evenlane-artgen FONT.ttf OUTDIR: draws the editor's bitmaps (Bitmaps.def) into OUTDIR as PNG
// files at twice their size in points. The output depends on nothing but the font and this code,
// so every run writes the same bytes.
#include "Art.h"
#include "PngFile.h"
#include "Typeface.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace evenlane::art {

namespace {
constexpr int kPixelsPerPoint = 2;

struct Bitmap {
  const char* mFile;
  int mFrames;
  int mWidth;  // points, one frame
  int mHeight; // points, one frame
  PixelFormat mFormat;
  DrawFunction mDraw;
};

constexpr Bitmap kBitmaps[] = {
#define EVENLANE_BITMAP(file, frames, width, height, format, draw) \
  {file, frames, width, height, PixelFormat::format, draw},
#include "Bitmaps.def"
#undef EVENLANE_BITMAP
};

cairo_surface_t* Render(const Bitmap& b, const Typeface& font) {
  cairo_surface_t* surface =
      cairo_image_surface_create(b.mFormat == PixelFormat::kOpaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                 b.mWidth * kPixelsPerPoint, b.mHeight * b.mFrames * kPixelsPerPoint);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, kPixelsPerPoint, kPixelsPerPoint);
  for (int i = 0; i < b.mFrames; ++i) {
    cairo_save(cr);
    cairo_translate(cr, 0, double(i) * b.mHeight);
    cairo_rectangle(cr, 0, 0, b.mWidth, b.mHeight);
    cairo_clip(cr);
    b.mDraw(cr, Frame{i, b.mFrames, double(b.mWidth), double(b.mHeight), font});
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  return surface;
}

int Run(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: evenlane-artgen FONT.ttf OUTDIR\n");
    return 2;
  }
  struct stat folder;
  if (stat(argv[2], &folder) != 0 || !S_ISDIR(folder.st_mode)) {
    std::fprintf(stderr, "evenlane-artgen: cannot write into '%s': no such folder\n", argv[2]);
    return 1;
  }
  std::string error;
  const std::unique_ptr<Typeface> font = Typeface::Load(argv[1], error);
  if (!font) {
    std::fprintf(stderr, "evenlane-artgen: %s\n", error.c_str());
    return 1;
  }
  for (const Bitmap& b : kBitmaps) {
    cairo_surface_t* surface = Render(b, *font);
    const bool written = WritePng(surface, b.mFormat, std::string(argv[2]) + "/" + b.mFile, error);
    cairo_surface_destroy(surface);
    if (!written) {
      std::fprintf(stderr, "evenlane-artgen: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
} // namespace

} // namespace evenlane::art

int main(int argc, char** argv) { return evenlane::art::Run(argc, argv); }
