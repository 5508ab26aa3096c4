// The framed panel behind every menu form: a candy-orange border around a cream writing area,
// with an optional title ribbon. Coordinates are world units mapped onto the picture.
#pragma once

#include <cairo.h>

#include <string>

// Maps world units (x right, y up, origin at the sprite's centre) onto a picture's pixels.
struct WorldMap {
  double width, height, pixelsPerUnit;
  double X(double x) const { return width / 2 + x * pixelsPerUnit; }
  double Y(double y) const { return height / 2 - y * pixelsPerUnit; }
  double Len(double units) const { return units * pixelsPerUnit; }
};

struct PanelLook {
  double border = 22;  // width of the orange band in pixels
  double radius = 34;
  double margin = 8;  // room left around the frame for its shadow
};

// Draws the frame over the whole picture; returns nothing, the writing area is the inside of the band.
void DrawPanel(cairo_t* cr, double width, double height, const PanelLook& look);
// A title ribbon centred at (cx, cy) in pixels.
void DrawRibbon(cairo_t* cr, const std::string& title, double cx, double cy, double textSize);
// A sunken window (for the help pages) between the given pixel edges.
void DrawWindow(cairo_t* cr, double x0, double y0, double x1, double y1);
