#include "Typeface.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace evenlane::art {

namespace {
const cairo_user_data_key_t kFaceKey{};

void DoneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

void SelectFont(cairo_t* cr, const Typeface& font, double size) {
  cairo_set_font_face(cr, font.Face());
  cairo_set_font_size(cr, size);
  // Unhinted outlines keep the text's shape the same at every scale the bitmaps are shown at.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}
} // namespace

std::unique_ptr<Typeface> Typeface::Load(const std::string& path, std::string& error) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    error = "cannot start FreeType";
    return nullptr;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
    FT_Done_FreeType(library);
    error = "cannot read the font '" + path + "'";
    return nullptr;
  }
  cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  // Cairo may keep the face in its caches past our reference; it releases the FreeType face last.
  if (cairo_font_face_set_user_data(cairoFace, &kFaceKey, face, DoneFace) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(cairoFace);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    error = "cannot use the font '" + path + "'";
    return nullptr;
  }
  return std::unique_ptr<Typeface>(new Typeface(library, cairoFace));
}

Typeface::~Typeface() {
  cairo_font_face_destroy(mFace);
  // Empties cairo's font caches, which releases the FreeType face before its library goes.
  cairo_debug_reset_static_data();
  FT_Done_FreeType(mLibrary);
}

void DrawText(cairo_t* cr, const Typeface& font, const char* text, double size, double x, double y,
              Align align) {
  SelectFont(cr, font, size);
  cairo_text_extents_t capital;
  cairo_text_extents(cr, "H", &capital);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text, &extents);
  const double shift = align == Align::kLeft ? 0.0 : align == Align::kCentre ? 0.5 : 1.0;
  cairo_move_to(cr, x - shift * extents.x_advance, y - capital.y_bearing / 2);
  cairo_show_text(cr, text);
  cairo_new_path(cr);
}

double TextWidth(cairo_t* cr, const Typeface& font, const char* text, double size) {
  SelectFont(cr, font, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text, &extents);
  return extents.x_advance;
}

} // namespace evenlane::art
