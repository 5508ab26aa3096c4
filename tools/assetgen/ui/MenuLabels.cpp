// The main menu's sixteen labels: for each of the eight items a normal and a highlighted picture,
// each drawn so that its text sits over the item's pointer area inside the item's sprite.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Style.h"
#include "Translate.h"
#include "UiParts.h"

namespace {

struct Item {
  const char* text;
  double spriteX, spriteY, scaleX, scaleY;  // the sprite's place and scale in world units
  double hoverX0, hoverX1, hoverY0, hoverY1;
};

// In entry order: items 1..6 are the big column, 7 and 8 the small links at the lower left.
const Item kItems[] = {
    {N_("Новая игра"), -0.1, 3.5, 10, 2, -6, 6, 2, 5},
    {N_("Опции"), -0.1, 0.9, 10, 2, -4, 4, -0.5, 2},
    {N_("Рекорды"), -0.1, -1.7, 10, 2, -6, 6, -3, -0.5},
    {N_("Помощь"), -0.1, -4.4, 10, 2, -3, 3, -5.5, -3},
    {N_("Другие игры"), -0.1, -7.0, 10, 2, -6, 6, -8.5, -5.5},
    {N_("Выход"), -0.1, -9.7, 10, 2, -3, 3, -11, -8.5},
    {N_("Сказать другу"), -12, -8.3, 6.4, 3.2, -15.5, -8.5, -9.4, -7.5},
    {N_("Подписаться"), -12, -10.5, 6.4, 3.2, -15.5, -8.5, -11, -9.8},
};

constexpr double kBigTextSize = 84;

TextLook BigLook(bool highlighted) {
  TextLook look;
  look.size = kBigTextSize;
  look.outline = 5;
  if (highlighted) {
    look.top = {1.0, 1.0, 0.85};
    look.bottom = {1.0, 0.8, 0.2};
    look.glow = 26;
    look.glowColour = {1.0, 0.95, 0.5, 0.5};
  }
  return look;
}

// A big item: outlined text centred on its pointer area, which it must not overrun by more than its
// outline and glow (the picture's edge, for the widest items).
void DrawBig(cairo_t* cr, const Item& item, double cx, double cy, bool highlighted, double room) {
  const std::string text = T(item.text);
  RequireFit(cr, text, kBigTextSize, room, "main menu item");
  DrawTextCentred(cr, text, cx, cy, BigLook(highlighted));
}

// The warm halo of a lit plate, as the big items glow when lit: wide faint strokes under narrow
// brighter ones.
void DrawPlateGlow(cairo_t* cr, double x, double y, double w, double h) {
  for (int ring = 6; ring >= 1; --ring) {
    RoundedRect(cr, x, y, w, h, h / 2);
    SetColour(cr, {1.0, 0.9, 0.35, 0.12});
    cairo_set_line_width(cr, ring * 7.0);
    cairo_stroke(cr);
  }
}

// A small link: a rounded plate under the text, so it reads over the walking figures. Lit, the
// plate turns a glowing gold and orange and its text white, like the big items' highlights.
void DrawLink(cairo_t* cr, const Item& item, double cx, double cy, double textSize, bool highlighted) {
  const double w = (item.hoverX1 - item.hoverX0) * kSharpPixelsPerUnit;
  const double h = 60;
  if (highlighted) DrawPlateGlow(cr, cx - w / 2, cy - h / 2, w, h);
  RoundedRect(cr, cx - w / 2, cy - h / 2, w, h, h / 2);
  if (highlighted)
    FillVertical(cr, cy - h / 2, cy + h / 2, {1.0, 0.86, 0.2}, {0.98, 0.42, 0.02});
  else
    FillVertical(cr, cy - h / 2, cy + h / 2, {0.55, 0.82, 1.0}, {0.25, 0.5, 0.9});
  StrokeInk(cr, 4);
  TextLook look;
  look.size = textSize;
  look.outline = 3;
  look.shadow = false;
  look.top = highlighted ? Rgba{1, 1, 1} : Rgba{1, 1, 0.9};
  look.bottom = highlighted ? Rgba{1, 1, 0.8} : Rgba{0.9, 0.95, 1};
  if (highlighted) {
    look.glow = 8;
    look.glowColour = {1.0, 0.95, 0.6, 0.6};
  }
  DrawTextCentred(cr, T(item.text), cx, cy, look);
}

Bytes DrawItem(const Item& item, bool highlighted, double linkTextSize) {
  const double unit = kSharpPixelsPerUnit;
  Canvas canvas(static_cast<int>(item.scaleX * 1.6 * unit), static_cast<int>(item.scaleY * 1.6 * unit));
  cairo_t* cr = canvas.Cr();
  // The pointer area's centre, in the picture's pixels (y grows downwards).
  const double cx = canvas.Width() / 2.0 + ((item.hoverX0 + item.hoverX1) / 2 - item.spriteX) * unit;
  const double cy = canvas.Height() / 2.0 - ((item.hoverY0 + item.hoverY1) / 2 - item.spriteY) * unit;
  // The big item's text may reach as far either side of its pointer area's middle as the nearer
  // picture edge allows, less the outline and the glow.
  const double room = 2 * std::min(cx, canvas.Width() - cx) - 2 * 30;
  if (item.scaleX > 8)
    DrawBig(cr, item, cx, cy, highlighted, room);
  else
    DrawLink(cr, item, cx, cy, linkTextSize, highlighted);
  return canvas.Png();
}

}  // namespace

void GenerateMenuLabels(Output& out) {
  // Both links share one text size: the largest at which the longer one fits its plate.
  Canvas probe(1, 1);
  double linkSize = 40;
  for (const Item& item : kItems)
    if (item.scaleX < 8)
      linkSize = FitSize(probe.Cr(), T(item.text), linkSize,
                         (item.hoverX1 - item.hoverX0 - 1.0) * kSharpPixelsPerUnit);
  // Shrunk below this, a link would no longer read at the game's size.
  if (linkSize < 30) throw std::runtime_error("main menu links: a translation too long for its plate");
  std::vector<Bytes> entries;
  for (const Item& item : kItems) {
    entries.push_back(DrawItem(item, false, linkSize));
    entries.push_back(DrawItem(item, true, linkSize));
  }
  out.WriteFile("data/MainMenu.dat", BuildPack(entries));
}
