/*
 * Traces the corners clockwise from the top right; each arc starts near where the last one ended,
 * so cairo adds the straight sides between them.
 */
#include "Shapes.h"

namespace evenlane::art {

void RoundedRect(cairo_t* cr, double x, double y, double width, double height, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + width - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + width - r, y + height - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + height - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
  cairo_close_path(cr);
}

} // namespace evenlane::art
