/*
 * Turns a drawn Cairo image surface into a PNG file. StraightPixels unpremultiplies Cairo's ARGB
 * words into packed RGB or RGBA bytes. WritePng checks the surface, passes those bytes to libpng's
 * simplified writer under a ".partial" name, then renames that file onto the target.
 */
#include "PngFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <vector>

namespace evenlane::art {

namespace {
// Cairo keeps premultiplied native-endian ARGB words; PNG wants straight R, G, B (and A) bytes.
std::vector<uint8_t> StraightPixels(cairo_surface_t* surface, int channels) {
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<uint8_t> pixels(size_t(width) * height * channels);
  uint8_t* out = pixels.data();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t argb;
      std::memcpy(&argb, data + y * stride + x * 4, sizeof argb);
      // For RGB output alpha counts as 255, which makes the division below return each colour byte
      // unchanged.
      const uint32_t alpha = channels == 4 ? argb >> 24 : 255;
      for (int shift : {16, 8, 0}) {
        const uint32_t c = (argb >> shift) & 0xff;
        *out++ = uint8_t(alpha == 0 ? 0 : (c * 255 + alpha / 2) / alpha);
      }
      if (channels == 4)
        *out++ = uint8_t(alpha);
    }
  return pixels;
}
} // namespace

bool WritePng(cairo_surface_t* surface, PixelFormat format, const std::string& path, std::string& error) {
  cairo_surface_flush(surface);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    error = "cannot draw '" + path + "': " + cairo_status_to_string(cairo_surface_status(surface));
    return false;
  }
  const int channels = format == PixelFormat::kAlpha ? 4 : 3;
  const std::vector<uint8_t> pixels = StraightPixels(surface, channels);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(cairo_image_surface_get_width(surface));
  image.height = png_uint_32(cairo_image_surface_get_height(surface));
  image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  const std::string partial = path + ".partial";
  // A row stride of 0 tells libpng the rows are packed, as StraightPixels lays them out.
  const bool written = png_image_write_to_file(&image, partial.c_str(), 0, pixels.data(), 0, nullptr) != 0;
  // The rename runs only after a good write; libpng's message is added only when the write itself
  // failed.
  if (!written || std::rename(partial.c_str(), path.c_str()) != 0) {
    error = "cannot write '" + path + "'" + (written ? "" : std::string(": ") + image.message);
    png_image_free(&image);
    std::remove(partial.c_str());
    return false;
  }
  return true;
}

} // namespace evenlane::art
