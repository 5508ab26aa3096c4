/*
 * Draws one help page as a PNG in two passes. The first measures the rows, wrapping their text, so
 * that the free height can be shared out as gaps; the second draws each row at a running top. Both
 * passes wrap to the same width and text size, so a row takes the height measured for it. A page
 * whose rows do not fit even with the smallest gaps throws instead of being drawn.
 */
#include "HelpLayout.h"

#include <algorithm>
#include <stdexcept>

#include "Canvas.h"
#include "Style.h"
#include "Translate.h"

namespace {

constexpr int kWidth = 600, kHeight = 420;
constexpr double kTextLeft = 150, kTextRight = 580;
constexpr double kTextSize = 20, kLineStep = 25;
constexpr double kRowGap = 10;
constexpr double kRowMinHeight = 44;

// Breaks greedily at spaces; a run of spaces counts as one and empty text gives no lines. A word
// wider than the limit is not split: it gets a line of its own and overruns.
std::vector<std::string> Wrap(cairo_t* cr, const std::string& text, double width) {
  std::vector<std::string> lines;
  std::string line, word;
  auto flushWord = [&] {
    if (word.empty()) return;
    const std::string tried = line.empty() ? word : line + " " + word;
    if (!line.empty() && TextWidth(cr, tried, kTextSize) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = tried;
    }
    word.clear();
  };
  for (char ch : text) {
    if (ch == ' ')
      flushWord();
    else
      word += ch;
  }
  flushWord();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void Background(cairo_t* cr) {
  RoundedRect(cr, 0, 0, kWidth, kHeight, 18);
  FillVertical(cr, 0, kHeight, {0.86, 0.95, 1.0}, {1.0, 0.97, 0.88});
  cairo_new_path(cr);
}

double Title(cairo_t* cr, const std::string& title) {
  TextLook look;
  look.size = 34;
  look.outline = 3.5;
  look.top = {1.0, 0.55, 0.5};
  look.bottom = {0.85, 0.15, 0.3};
  look.size = FitSize(cr, title, look.size, kWidth - 40);
  DrawTextCentred(cr, title, kWidth / 2.0, 34, look);
  return 66;
}

// The left column: keys or icons side by side, centred in the first 140 pixels.
void LeftColumn(cairo_t* cr, const HelpRow& row, double cy) {
  if (!row.keys.empty()) {
    std::vector<double> widths;
    double total = 0;
    for (const std::string& k : row.keys) {
      widths.push_back(std::max(40.0, TextWidth(cr, k, 18) + 18));
      total += widths.back() + 6;
    }
    // The total counts a 6-pixel gap after the last key too, so 3 is added back to centre the row.
    // Two 40-pixel keys start at 75 - 46 + 3 = 32, with centres at 52 and 98.
    double x = 75 - total / 2 + 3;
    for (size_t i = 0; i < row.keys.size(); ++i) {
      DrawKeyCap(cr, row.keys[i], x + widths[i] / 2, cy, widths[i], 38);
      x += widths[i] + 6;
    }
    return;
  }
  const double size = row.icons.size() > 2 ? 40 : 46;
  const double step = size + 4;
  double x = 75 - step * (row.icons.size() - 1) / 2.0;
  for (Icon icon : row.icons) {
    DrawIcon(cr, icon, x, cy, size);
    x += step;
  }
}

double StripHeight() {
  return 72 + 26;
}

double RowHeight(cairo_t* cr, const HelpRow& row) {
  if (!row.captions.empty()) return StripHeight();
  return std::max(kRowMinHeight, Wrap(cr, row.text, kTextRight - kTextLeft).size() * kLineStep);
}

void TextRow(cairo_t* cr, const HelpRow& row, double top, double height) {
  const std::vector<std::string> lines = Wrap(cr, row.text, kTextRight - kTextLeft);
  LeftColumn(cr, row, top + height / 2);
  double y = top + height / 2 - (lines.size() - 1) * kLineStep / 2;
  for (const std::string& line : lines) {
    DrawPlain(cr, line, kTextLeft, y, kTextSize, kInk);
    y += kLineStep;
  }
}

void Strip(cairo_t* cr, const HelpRow& row, double top) {
  const double size = 72;
  const double step = (kWidth - 60.0) / row.icons.size();
  for (size_t i = 0; i < row.icons.size(); ++i) {
    const double cx = 30 + step * (i + 0.5);
    DrawIcon(cr, row.icons[i], cx, top + size / 2, size);
    // Captions are matched to icons by index, so a strip needs at least as many captions as icons.
    const std::string& caption = row.captions[i];
    RequireFit(cr, caption, 19, step - 8, "help page caption");
    DrawPlain(cr, caption, cx - TextWidth(cr, caption, 19) / 2, top + size + 14, 19, {0.45, 0.15, 0.55});
  }
}

}  // namespace

// Rows share the page's height: the space left over goes evenly between them, within limits.
Bytes DrawHelpPage(const HelpPage& page) {
  Canvas canvas(kWidth, kHeight);
  cairo_t* cr = canvas.Cr();
  Background(cr);
  double top = Title(cr, page.title);
  std::vector<double> heights;
  double content = 0;
  for (const HelpRow& row : page.rows) content += heights.emplace_back(RowHeight(cr, row));
  // Half a gap goes above the first row and a whole one below the last, hence the extra 0.5. Five
  // rows of 50 leave 342 - 250 = 92 pixels and a gap of about 16.7; three would give 54.9 and are
  // held to 40.
  const double gap = std::clamp((kHeight - 12 - top - content) / (page.rows.size() + 0.5), kRowGap, 40.0);
  // The lower limit can ask for more than is left: six rows of 50 need 300 + 65 of the 342 pixels.
  if (top + content + gap * (page.rows.size() + 0.5) > kHeight - 12)
    throw std::runtime_error("help page \"" + page.title + "\": its rows do not fit the page");
  top += gap / 2;
  for (size_t i = 0; i < page.rows.size(); ++i) {
    if (page.rows[i].captions.empty())
      TextRow(cr, page.rows[i], top, heights[i]);
    else
      Strip(cr, page.rows[i], top);
    top += heights[i] + gap;
  }
  return canvas.Png();
}
