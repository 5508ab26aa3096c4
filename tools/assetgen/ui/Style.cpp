/*
 * Holds the drawing primitives that the pictures share: rounded shapes, fills, ink strokes, soft
 * shadows and text in one font. They work through the Cairo context's current path: a shape is
 * added, FillVertical paints it and keeps it, and StrokeInk draws its edge and clears it. Text is
 * measured and drawn with the same font settings, so measured widths hold for the drawing. Apart
 * from the font face, which is loaded once, all state lives in the context.
 */
#include "Style.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <stdexcept>

void SetColour(cairo_t* cr, const Rgba& c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // The radius is cut to half the shorter side, so a 100 by 40 box asked for 50 gets 20 and ends
  // in half circles.
  const double r = std::min(radius, std::min(w, h) / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

// Colours beyond y0 and y1 continue as the end colours, so the range may be shorter than the
// shape.
void FillVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

// The line is centred on the edge and covers half its width inside the shape, so it belongs after
// the fill.
void StrokeInk(cairo_t* cr, double width) {
  SetColour(cr, kInk);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// The FreeType library and face live for the whole run of the generator, as Cairo keeps using them.
cairo_font_face_t* UiFace() {
  // Loaded on the first call and shared afterwards; callers must not destroy it. If loading
  // throws, the next call tries again.
  static cairo_font_face_t* face = [] {
    FT_Library library;
    FT_Face ftFace;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, TW_FONT_FILE, 0, &ftFace) != 0)
      throw std::runtime_error("cannot open the font " TW_FONT_FILE);
    return cairo_ft_font_face_create_for_ft_face(ftFace, FT_LOAD_NO_HINTING);
  }();
  return face;
}

static void UseFont(cairo_t* cr, double size) {
  cairo_set_font_face(cr, UiFace());
  cairo_set_font_size(cr, size);
  cairo_font_options_t* options = cairo_font_options_create();
  // Without hinting, widths grow in proportion to the size, which FitSize relies on.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

double TextWidth(cairo_t* cr, const std::string& utf8, double size) {
  UseFont(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, utf8.c_str(), &e);
  return e.x_advance;
}

double FitSize(cairo_t* cr, const std::string& utf8, double maxSize, double maxWidth) {
  const double w = TextWidth(cr, utf8, maxSize);
  // Only ever shrinks: at size 30 a text 850 wide with room for 680 gets 30 * 680 / 850 = 24. An
  // empty text has width 0 and returns before the division.
  return w <= maxWidth ? maxSize : maxSize * maxWidth / w;
}

// Capital letters of DejaVu Sans Bold stand 0.73 em above the baseline.
static double Baseline(double y, double size) {
  // Half of 0.73 puts the middle of the capitals at y: for y = 200 and size 100 the baseline is
  // 236.5.
  return y + 0.365 * size;
}

static void StrokeLayers(cairo_t* cr, const TextLook& look) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (look.glow > 0) {
    for (int i = 4; i >= 1; --i) {
      Rgba c = look.glowColour;
      c.a *= 0.45;
      SetColour(cr, c);
      // Widest first, so the faint layers add up towards the letters. With outline 5 and glow 16
      // the widths are 42, 34, 26 and 18, and the halo reaches 16 pixels beyond the outline.
      cairo_set_line_width(cr, 2 * look.outline + look.glow * i / 2);
      cairo_stroke_preserve(cr);
    }
  }
  SetColour(cr, look.outlineColour);
  // Doubled because the inner half of the stroke disappears under the fill that DrawText adds
  // afterwards.
  cairo_set_line_width(cr, 2 * look.outline);
  cairo_stroke_preserve(cr);
}

void DrawText(cairo_t* cr, const std::string& utf8, double x, double y, const TextLook& look) {
  UseFont(cr, look.size);
  const double base = Baseline(y, look.size);
  cairo_save(cr);
  if (look.shadow) {
    cairo_new_path(cr);
    cairo_move_to(cr, x + look.size * 0.05, base + look.size * 0.07);
    cairo_text_path(cr, utf8.c_str());
    cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 0.35);
    cairo_set_line_width(cr, 2 * look.outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, x, base);
  cairo_text_path(cr, utf8.c_str());
  if (look.outline > 0) StrokeLayers(cr, look);
  FillVertical(cr, y - 0.4 * look.size, y + 0.4 * look.size, look.top, look.bottom);
  // The fill kept the letters' path and cairo_restore does not bring back an earlier one, so it is
  // cleared here.
  cairo_new_path(cr);
  cairo_restore(cr);
}

void DrawTextCentred(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextLook& look) {
  DrawText(cr, utf8, cx - TextWidth(cr, utf8, look.size) / 2, cy, look);
}

void DrawPlain(cairo_t* cr, const std::string& utf8, double x, double y, double size, const Rgba& colour) {
  UseFont(cr, size);
  cairo_move_to(cr, x, Baseline(y, size));
  SetColour(cr, colour);
  cairo_show_text(cr, utf8.c_str());
  // Showing text leaves a current point at its end, from which a later arc would draw a line.
  cairo_new_path(cr);
}

void SoftShadow(cairo_t* cr, double x, double y, double w, double h, double radius, double spread) {
  // Six faint layers, the largest first, overlap most near the shape and reach about 0.31 opacity
  // there. All are shifted down by half the spread.
  for (int i = 6; i >= 1; --i) {
    const double d = spread * i / 6;
    RoundedRect(cr, x - d, y - d + spread * 0.5, w + 2 * d, h + 2 * d, radius + d);
    cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 0.06);
    cairo_fill(cr);
  }
}
