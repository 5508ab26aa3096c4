// Small cartoon icons for the panels, help pages and screens, each drawn inside a square of the
// given side centred on (cx, cy), in the set's style: soft gradients and dark outlines.
#pragma once

#include <cairo.h>

#include <string>

enum class Icon {
  // items
  Diamond,
  Snowflake,
  Bottle,
  Clock,
  Banana,
  Pear,
  Balloon,
  Hourglass,
  Star,
  Trophy,
  Parcel,
  // menu signs
  Monitor,
  Speaker,
  Note,
  Globe,
  Key,
  Check,
  Cross,
  // figures
  Spaceman,
  Raven,
  Kangaroo,
  Mouse,
  Blue,
  Toothy,
  Spark,
};

void DrawIcon(cairo_t* cr, Icon icon, double cx, double cy, double size);
// A keyboard key with its label, w x h pixels centred on (cx, cy).
void DrawKeyCap(cairo_t* cr, const std::string& label, double cx, double cy, double w, double h);

// Used by the icon files: fill the current path with a top-to-bottom gradient and outline it.
struct IconPen {
  cairo_t* cr;
  double cx, cy, s;                                // centre and side
  double X(double u) const { return cx + u * s; }  // u, v in -0.5 .. 0.5 of the side
  double Y(double v) const { return cy + v * s; }
  double Outline() const { return s < 40 ? 1.5 : s * 0.04; }
  void Fill(double r0, double g0, double b0, double r1, double g1, double b1) const;
  void Ink() const;
  void Ellipse(double u, double v, double ru, double rv) const;
};

void DrawItemIcon(const IconPen& p, Icon icon);    // IconsItems.cpp
void DrawSignIcon(const IconPen& p, Icon icon);    // IconsSigns.cpp
void DrawFigureIcon(const IconPen& p, Icon icon);  // IconsFigures.cpp
