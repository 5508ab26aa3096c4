// The sample closing screen: wdata/config.ini and its pictures. A thank-you background, a button to
// the game's page and the exit button, which waits for a five-second countdown.
#include <cmath>
#include <string>

#include "Canvas.h"
#include "Icons.h"
#include "Style.h"
#include "Translate.h"
#include "UiParts.h"

namespace {

struct Rect {
  int left, top, width, height;
};

constexpr Rect kSiteButton{230, 380, 340, 64};
constexpr Rect kExitButton{280, 480, 240, 50};
constexpr int kCountdownSeconds = 5;
constexpr double kButtonScale = 2.0;  // button pictures at twice their size on screen

Bytes Background() {
  Canvas c(800, 600);
  cairo_t* cr = c.Cr();
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 600);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.45, 0.75, 1.0);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.85, 0.95, 1.0);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  cairo_arc(cr, 400, 1050, 560, 0, 2 * M_PI);  // a green hill along the bottom
  FillVertical(cr, 490, 700, {0.55, 0.9, 0.4}, {0.2, 0.6, 0.25});
  StrokeInk(cr, 4);
  DrawIcon(cr, Icon::Spaceman, 110, 475, 140);
  DrawIcon(cr, Icon::Diamond, 690, 450, 70);
  DrawIcon(cr, Icon::Raven, 700, 55, 80);
  TextLook title;
  title.size = 70;
  title.outline = 5;
  title.glow = 16;
  // A long title shrinks to keep clear of the picture's edges and its glow.
  title.size = FitSize(cr, T("Спасибо за игру!"), title.size, 720);
  DrawTextCentred(cr, T("Спасибо за игру!"), 400, 150, title);
  TextLook line;
  line.size = 30;
  line.outline = 3;
  line.top = {1, 1, 1};
  line.bottom = {0.9, 0.95, 1};
  RequireFit(cr, T("Tumblewick ждет вас снова."), line.size, 800 - 16, "closing screen");
  DrawTextCentred(cr, T("Tumblewick ждет вас снова."), 400, 245, line);
  const std::string invite = T("Новости и другие игры на нашей странице:");
  line.size = FitSize(cr, invite, line.size, 680);
  DrawTextCentred(cr, invite, 400, 330, line);
  return c.Png();
}

enum class Face { Normal, Hover, Waiting };

// A button picture: a rounded candy plate with its label; the waiting face is greyed and leaves a
// round badge at its right end for the countdown number the game prints.
Bytes Button(const Rect& r, const std::string& label, Face face) {
  const double s = kButtonScale;
  Canvas c(static_cast<int>(r.width * s), static_cast<int>(r.height * s));
  cairo_t* cr = c.Cr();
  const double w = c.Width(), h = c.Height(), m = 4 * s;
  RoundedRect(cr, m, m, w - 2 * m, h - 2 * m, (h - 2 * m) / 2);
  if (face == Face::Hover)
    FillVertical(cr, m, h - m, {1, 0.95, 0.55}, {1, 0.6, 0.2});
  else if (face == Face::Normal)
    FillVertical(cr, m, h - m, {0.6, 0.85, 1}, {0.25, 0.5, 0.95});
  else
    FillVertical(cr, m, h - m, {0.82, 0.8, 0.85}, {0.6, 0.58, 0.66});
  StrokeInk(cr, 3 * s);
  TextLook look;
  look.size = h * 0.42;
  look.outline = 2.5 * s;
  look.shadow = false;
  look.top = {1, 1, 1};
  look.bottom = face == Face::Waiting ? Rgba{0.88, 0.88, 0.9} : Rgba{1, 0.97, 0.8};
  if (face == Face::Waiting) {
    const double badge = h * 0.36;
    cairo_arc(cr, w - m - badge - 4 * s, h / 2, badge, 0, 2 * M_PI);
    SetColour(cr, kCream);
    cairo_fill_preserve(cr);
    StrokeInk(cr, 2 * s);
    const double room = w - 2 * badge - 4 * m;
    look.size = FitSize(cr, label, look.size, room - 2 * m);
    DrawTextCentred(cr, label, m + room / 2, h / 2, look);
  } else {
    RequireFit(cr, label, look.size, w - 2 * m - h * 0.6, "closing screen button");
    DrawTextCentred(cr, label, w / 2, h / 2, look);
  }
  return c.Png();
}

std::string RectLine(const Rect& r) {
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.width) + " " +
         std::to_string(r.height) + "\n";
}

Bytes Text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// The number sits in the waiting face's badge. The game prints it with its line's top left corner
// at (x, y - 5) in screen pixels; at the default size 20 the line is 37.5 pixels tall and a letter
// cell 30 wide, so the corner goes half a cell left of the badge's centre and 14 pixels above it.
std::string ConfigIni() {
  const int badgeCentreX = kExitButton.left + kExitButton.width - 4 - kExitButton.height * 36 / 100 - 4;
  std::string ini = "2\nwdata/thanks.png\n";
  ini += RectLine(kSiteButton) + RectLine(kSiteButton);
  ini += "wdata/site.png\nwdata/site_hover.png\nwdata/tumblewick.url\n";
  ini += RectLine(kExitButton) + RectLine(kExitButton) + RectLine(kExitButton);
  ini += "wdata/exit.png\nwdata/exit_hover.png\nwdata/exit_wait.png\n";
  ini += std::to_string(badgeCentreX - 15) + " " +
         std::to_string(kExitButton.top + kExitButton.height / 2 - 14) + "\n";
  ini += std::to_string(kCountdownSeconds) + "\n";
  ini += "43 29 58\nFALSE\n";
  return ini;
}

}  // namespace

void GeneratePromoPictures(Output& out) {
  out.WriteFile("wdata/thanks.png", Background());
  out.WriteFile("wdata/site.png", Button(kSiteButton, T("Страница игры"), Face::Normal));
  out.WriteFile("wdata/site_hover.png", Button(kSiteButton, T("Страница игры"), Face::Hover));
  out.WriteFile("wdata/exit.png", Button(kExitButton, T("Выход"), Face::Normal));
  out.WriteFile("wdata/exit_hover.png", Button(kExitButton, T("Выход"), Face::Hover));
  // The waiting face's label shrinks to leave the badge its room, but no further than still reads.
  out.WriteFile("wdata/exit_wait.png", Button(kExitButton, T("Выход через"), Face::Waiting));
}

void GeneratePromo(Output& out) {
  GeneratePromoPictures(out);
  out.WriteFile("wdata/tumblewick.url", Text("[InternetShortcut]\r\nURL=" + HomePageAddress() + "\r\n"));
  out.WriteFile("wdata/config.ini", Text(ConfigIni()));
}
