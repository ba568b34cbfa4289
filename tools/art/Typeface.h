#pragma once
// The caption font, loaded from its file with FreeType, and one-line text drawing in it.
#include <cairo.h>
#include <memory>
#include <string>

typedef struct FT_LibraryRec_* FT_Library;

namespace evenlane::art {

class Typeface {
public:
  // The font in the file, or null with the reason in error.
  static std::unique_ptr<Typeface> Load(const std::string& path, std::string& error);
  ~Typeface();
  Typeface(const Typeface&) = delete;
  Typeface& operator=(const Typeface&) = delete;

  cairo_font_face_t* Face() const { return mFace; }

private:
  Typeface(FT_Library library, cairo_font_face_t* face) : mLibrary(library), mFace(face) {}
  FT_Library mLibrary;
  cairo_font_face_t* mFace;
};

enum class Align { kLeft, kCentre, kRight };

// Draws one line at size points in the current source colour: x is its left end, centre or right
// end by align, and its capital letters are centred vertically on y.
void DrawText(cairo_t* cr, const Typeface& font, const char* text, double size, double x, double y,
              Align align);

// Width in points of the text at size points.
double TextWidth(cairo_t* cr, const Typeface& font, const char* text, double size);

} // namespace evenlane::art
