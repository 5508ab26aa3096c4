// The full-screen pictures: the loading screen, and the game-over, level-complete and pause
// messages shown over the level on a transparent ground.
#include <cmath>
#include <cstdint>

#include "Canvas.h"
#include "Icons.h"
#include "Style.h"
#include "Translate.h"
#include "UiParts.h"

namespace {

// A small fixed-seed generator, so the scattered stars are the same on every run.
class Scatter {
 public:
  // The seed must not be zero: shifts and xors keep a zero state at zero, and Next would then
  // return 0 for ever.
  explicit Scatter(uint32_t seed) : FState(seed) {}
  // Steps a 32-bit xorshift and scales its low 24 bits to the range from 0 to just under 1.
  double Next() {
    FState ^= FState << 13;
    FState ^= FState >> 17;
    FState ^= FState << 5;
    return (FState & 0xFFFFFF) / double(0x1000000);
  }

 private:
  uint32_t FState;
};

void NightSky(cairo_t* cr, int w, int h) {
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.1, 0.06, 0.25);
  cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.32, 0.18, 0.5);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.95, 0.5, 0.45);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  // The context holds its own reference to the pattern, so only ours is released here.
  cairo_pattern_destroy(sky);
  Scatter rnd(20261215);
  for (int i = 0; i < 90; ++i) {
    // Each star takes four numbers in a fixed order: x, y, radius, then the opacity below. One
    // call more or fewer changes every later star. The factor 0.65 keeps the centres above y 390
    // on a 600-pixel picture.
    const double x = rnd.Next() * w, y = rnd.Next() * h * 0.65, r = 0.8 + rnd.Next() * 1.8;
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 0.9, 0.4 + 0.6 * rnd.Next());
    cairo_fill(cr);
  }
}

// Expects an empty path, since cairo_arc would otherwise join a line from the current point. The
// gradient starts from a small circle up and left of the centre, which puts the lit side there.
void Planet(cairo_t* cr, double cx, double cy, double r) {
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.5, r * 0.1, cx, cy, r);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.6, 1.0, 0.6);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.1, 0.5, 0.35);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  StrokeInk(cr, 4);
}

Bytes Loading() {
  Canvas c(800, 600);
  cairo_t* cr = c.Cr();
  NightSky(cr, 800, 600);
  // Centred 120 pixels below the picture, so only its cap shows, from y 720 - 330 = 390 down.
  Planet(cr, 130, 720, 330);
  Planet(cr, 690, 120, 48);
  TextLook title;
  title.size = 104;
  title.outline = 6;
  title.glow = 20;
  title.glowColour = {1, 0.8, 1, 0.4};
  DrawTextCentred(cr, "Tumblewick", 400, 215, title);
  DrawIcon(cr, Icon::Spaceman, 400, 370, 130);
  TextLook note;
  note.size = 34;
  note.outline = 3;
  note.top = {1, 1, 1};
  note.bottom = {0.75, 0.9, 1};
  const std::string loading = T("Загрузка...");
  RequireFit(cr, loading, note.size, 800 - 16, "loading screen");
  DrawTextCentred(cr, loading, 400, 500, note);
  return c.Png();
}

// A translucent rounded plate that keeps a message readable over any level.
void Plate(cairo_t* cr, double cx, double cy, double w, double h) {
  RoundedRect(cr, cx - w / 2, cy - h / 2, w, h, h * 0.3);
  cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 0.55);
  // Keeps the path, so that the pale rim is stroked along the same outline.
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

Bytes GameOver() {
  Canvas c(600, 600);  // shown at scale (15, 15): 600 x 600 pixels
  cairo_t* cr = c.Cr();
  Plate(cr, 300, 300, 520, 250);
  TextLook look;
  look.size = 88;
  look.outline = 6;
  look.top = {1, 0.6, 0.55};
  look.bottom = {0.85, 0.1, 0.15};
  // Both words are measured before either is drawn. The limit comes from the picture, not the
  // plate: at 584 pixels a word overhangs the 520-pixel plate by 32 on each side.
  for (const char* line : {N_("ИГРА"), N_("ОКОНЧЕНА")})
    RequireFit(cr, T(line), look.size, 600 - 16, "game over");
  DrawTextCentred(cr, T("ИГРА"), 300, 245, look);
  DrawTextCentred(cr, T("ОКОНЧЕНА"), 300, 350, look);
  return c.Png();
}

Bytes LevelComplete() {
  Canvas c(800, 600);
  cairo_t* cr = c.Cr();
  Plate(cr, 400, 300, 600, 240);
  TextLook look;
  look.size = 80;
  look.outline = 6;
  look.top = {0.85, 1, 0.5};
  look.bottom = {0.25, 0.75, 0.2};
  look.glow = 12;
  look.glowColour = {1, 0.95, 0.5, 0.3};
  // Reaching the small stars at x 160 and 640 at most, as the Russian lines do.
  for (const char* line : {N_("УРОВЕНЬ"), N_("ПРОЙДЕН!")})
    RequireFit(cr, T(line), look.size, 500, "level complete");
  DrawTextCentred(cr, T("УРОВЕНЬ"), 400, 255, look);
  DrawTextCentred(cr, T("ПРОЙДЕН!"), 400, 350, look);
  // Each entry is x, y and side. Drawn last, the stars lie over the plate's corners, and over the
  // second line where a wide translation reaches the small ones.
  const double stars[][3] = {{130, 210, 70}, {670, 210, 70}, {160, 390, 46}, {640, 390, 46}};
  for (const auto& s : stars) DrawIcon(cr, Icon::Star, s[0], s[1], s[2]);
  return c.Png();
}

Bytes Pause() {
  Canvas c(800, 600);
  cairo_t* cr = c.Cr();
  Plate(cr, 400, 300, 620, 200);
  TextLook look;
  look.size = 96;
  look.outline = 6;
  look.top = {0.7, 0.95, 1};
  look.bottom = {0.25, 0.5, 1};
  RequireFit(cr, T("ПАУЗА"), look.size, 800 - 16, "pause");
  DrawTextCentred(cr, T("ПАУЗА"), 400, 275, look);
  TextLook hint;
  hint.size = 28;
  hint.outline = 2.5;
  hint.shadow = false;
  hint.top = {1, 1, 1};
  hint.bottom = {0.9, 0.9, 0.95};
  // The hint is held to the plate's own 620 pixels, while the title may use the picture's width
  // less 16.
  RequireFit(cr, T("Нажмите P, чтобы играть дальше"), hint.size, 620, "pause");
  DrawTextCentred(cr, T("Нажмите P, чтобы играть дальше"), 400, 355, hint);
  return c.Png();
}

}  // namespace

// T translates while each picture is drawn, so the language has to be chosen before this call.
void GenerateScreens(Output& out) {  // in the language drawn
  out.WriteFile("data/loading.png", Loading());
  out.WriteFile("data/gameover.png", GameOver());
  out.WriteFile("data/LevelComplete.png", LevelComplete());
  out.WriteFile("data/Pause.png", Pause());
}
