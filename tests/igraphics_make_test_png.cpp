// Writes a W x H test image: the picture that the test module carries.
#include <cairo.h>

#include <cstdlib>

int main(int argc, char** argv)
{
  if (argc != 4)
    return 2;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::atoi(argv[2]), std::atoi(argv[3]));
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.2, 0.6, 0.9);
  cairo_paint(cr);
  cairo_destroy(cr);
  const cairo_status_t status = cairo_surface_write_to_png(surface, argv[1]);
  cairo_surface_destroy(surface);
  return status == CAIRO_STATUS_SUCCESS ? 0 : 1;
}
