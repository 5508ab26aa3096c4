// The look shared by every UI picture: colours, rounded shapes, gradients and the outlined cartoon
// text, drawn with Cairo in the game's font (DejaVu Sans Bold, the outlines the .wid font comes from).
#pragma once

#include <cairo.h>

#include <string>

struct Rgba {
  double r, g, b, a = 1.0;
};

// The dark purple-brown of every outline.
constexpr Rgba kInk{0x2b / 255.0, 0x1d / 255.0, 0x3a / 255.0};
constexpr Rgba kCream{1.0, 0.97, 0.86};
constexpr Rgba kWhite{1, 1, 1};

void SetColour(cairo_t* cr, const Rgba& c);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// Fills the current path with a vertical gradient from top to bottom, keeping the path.
void FillVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom);
void StrokeInk(cairo_t* cr, double width);

// Outlined text: an ink outline of the given width around a vertical gradient fill.
struct TextLook {
  double size = 32;
  Rgba top = {1.0, 0.95, 0.45};
  Rgba bottom = {1.0, 0.55, 0.1};
  double outline = 3;
  Rgba outlineColour = kInk;
  double glow = 0;  // width of a soft halo around the outline, 0 for none
  Rgba glowColour = {1.0, 1.0, 0.7, 0.35};
  bool shadow = true;
};

cairo_font_face_t* UiFace();  // DejaVu Sans Bold, loaded once
double TextWidth(cairo_t* cr, const std::string& utf8, double size);
// Largest size not above maxSize at which the text fits maxWidth.
double FitSize(cairo_t* cr, const std::string& utf8, double maxSize, double maxWidth);
// Text with its left end at x and its capital letters centred on y.
void DrawText(cairo_t* cr, const std::string& utf8, double x, double y, const TextLook& look);
// Text centred on (cx, cy).
void DrawTextCentred(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextLook& look);
// Plain filled text (no outline), left end at x, capitals centred on y.
void DrawPlain(cairo_t* cr, const std::string& utf8, double x, double y, double size, const Rgba& colour);

// A soft drop shadow under a rounded rectangle.
void SoftShadow(cairo_t* cr, double x, double y, double w, double h, double radius, double spread);
