// Laying out a help page: a title and rows, each with icons or keys on the left and wrapped text on
// the right, or a strip of captioned figures across the page.
#pragma once

#include <string>
#include <vector>

#include "Icons.h"
#include "Output.h"

struct HelpRow {
  std::vector<Icon> icons;
  std::vector<std::string> keys;      // keyboard keys drawn instead of icons
  std::string text;                   // wrapped to the right of the icons or keys
  std::vector<std::string> captions;  // when set: the icons as a strip, one caption under each
};

struct HelpPage {
  std::string title;
  std::vector<HelpRow> rows;
};

// The page picture: 600 x 420 pixels for a sprite of scale (10, 7) (one and a half times its size
// on the 800 x 600 screen, so the small text stays sharp when the window is scaled up).
Bytes DrawHelpPage(const HelpPage& page);
