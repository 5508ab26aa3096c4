// Forms.dat: the panels behind the options (0), help (1), high-score and name-entry (2) and
// question (3) screens. The game prints every text over them; the panels only leave room for it:
// titles and icons sit outside the areas where the printed rows and the pointer areas lie.
#include <vector>

#include "Canvas.h"
#include "Icons.h"
#include "Panel.h"
#include "Style.h"
#include "Translate.h"
#include "UiParts.h"

namespace {

// The big forms are shown at scale (16, 12): 640 x 480 pixels on the 800 x 600 screen.
constexpr double kFormPixelsPerUnit = 25.0;
// A print's location is the top of its line; a line printed at scale 0.5 has its middle this far below.
constexpr double kHalfLine = 0.31;

Canvas MakeForm(double scaleX, double scaleY) {
  return Canvas(static_cast<int>(scaleX * 1.6 * kFormPixelsPerUnit),
                static_cast<int>(scaleY * 1.6 * kFormPixelsPerUnit));
}

WorldMap MapOf(const Canvas& c) {
  return {double(c.Width()), double(c.Height()), kFormPixelsPerUnit};
}

// Options: one icon left of each row the game prints (rows at y 4.5 .. -7.0, text from x -5.5).
Bytes OptionsPanel() {
  Canvas c = MakeForm(16, 12);
  const WorldMap m = MapOf(c);
  DrawPanel(c.Cr(), c.Width(), c.Height(), {});
  RequireFit(c.Cr(), T("Опции"), 30, m.Len(12) - 48, "options title");
  DrawRibbon(c.Cr(), T("Опции"), m.X(0), m.Y(7.3), 30);
  const double size = m.Len(1.3);
  const double x = m.X(-7.3);
  DrawIcon(c.Cr(), Icon::Monitor, x, m.Y(4.5 - kHalfLine), size);
  DrawIcon(c.Cr(), Icon::Speaker, x, m.Y(2.5 - kHalfLine), size);
  DrawIcon(c.Cr(), Icon::Note, x, m.Y(0.5 - kHalfLine), size);
  DrawIcon(c.Cr(), Icon::Globe, x, m.Y(-1.4 - kHalfLine), size);
  DrawIcon(c.Cr(), Icon::Key, x, m.Y(-3.2 - kHalfLine), size);
  DrawIcon(c.Cr(), Icon::Check, m.X(-5.6), m.Y(-5.5 - kHalfLine), size * 0.8);
  DrawIcon(c.Cr(), Icon::Cross, m.X(-5.6), m.Y(-7.0 - kHalfLine), size * 0.8);
  return c.Png();
}

// Help: a sunken window exactly behind the page pictures (scale (10, 7) at (0, -1)).
Bytes HelpPanel() {
  Canvas c = MakeForm(16, 12);
  const WorldMap m = MapOf(c);
  DrawPanel(c.Cr(), c.Width(), c.Height(), {});
  RequireFit(c.Cr(), T("Помощь"), 30, m.Len(12) - 48, "help title");
  DrawRibbon(c.Cr(), T("Помощь"), m.X(0), m.Y(6.5), 30);
  DrawWindow(c.Cr(), m.X(-8), m.Y(4.6), m.X(8), m.Y(-6.6));
  DrawIcon(c.Cr(), Icon::Spaceman, m.X(-10.3), m.Y(-1), m.Len(3.2));
  DrawIcon(c.Cr(), Icon::Diamond, m.X(10.3), m.Y(0.6), m.Len(1.6));
  DrawIcon(c.Cr(), Icon::Star, m.X(10.2), m.Y(-2.4), m.Len(1.2));
  return c.Png();
}

// High scores (and, squeezed to scale (12, 12), the name entry): the table fills the middle.
Bytes RecordsPanel() {
  Canvas c = MakeForm(16, 12);
  const WorldMap m = MapOf(c);
  DrawPanel(c.Cr(), c.Width(), c.Height(), {});
  // The ribbon (its text and 48 pixels of ends) between the two cups.
  RequireFit(c.Cr(), T("Рекорды"), 30, 2 * m.Len(6.2 - 1.0) - 48, "high scores title");
  DrawRibbon(c.Cr(), T("Рекорды"), m.X(0), m.Y(7.4), 30);
  DrawIcon(c.Cr(), Icon::Trophy, m.X(-6.2), m.Y(7.4), m.Len(2.0));
  DrawIcon(c.Cr(), Icon::Trophy, m.X(6.2), m.Y(7.4), m.Len(2.0));
  return c.Png();
}

// The question box (scale (10, 8)): lines from y 3.0 down, answers at y -2.5.
Bytes QuestionPanel() {
  Canvas c = MakeForm(10, 8);
  const WorldMap m = MapOf(c);
  PanelLook look;
  look.border = 18;
  look.radius = 28;
  DrawPanel(c.Cr(), c.Width(), c.Height(), look);
  DrawIcon(c.Cr(), Icon::Star, m.X(-6.4), m.Y(4.6), m.Len(0.9));
  DrawIcon(c.Cr(), Icon::Star, m.X(6.4), m.Y(4.6), m.Len(0.9));
  cairo_t* cr = c.Cr();
  cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 0.25);
  cairo_set_line_width(cr, 2);
  const double dash[] = {6, 6};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_move_to(cr, m.X(-5.5), m.Y(-1.5));
  cairo_line_to(cr, m.X(5.5), m.Y(-1.5));
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  return c.Png();
}

}  // namespace

void GenerateForms(Output& out) {
  out.WriteFile("data/Forms.dat", BuildPack({OptionsPanel(), HelpPanel(), RecordsPanel(), QuestionPanel()}));
}
