// The texts the game prints over each form land on the form's plain writing area: not off the
// panel, not on its frame, not over its title or icons. Text boxes follow the engine's prints (the
// location is the top left corner of the line; each letter moves the pen by its own advance plus
// the print's spacing 0.1 times the horizontal scale), with this font's metrics.
#include <gtest/gtest.h>

#include <string>

#include "SetCommon.h"
#include "engine/FontFile.h"
#include "protocol/MikText.h"

namespace {

using namespace assetset;

struct PrintCase {
  int form;               // entry of Forms.dat
  double formSX, formSY;  // the form sprite's scale (centred at 0, 0)
  const char* text;       // as written in the code (UTF-8); printed in the font's code
  double x, y, sx, sy;
};

// The longest texts of every row, at their places (the name and country fields at 10 of the widest
// letter).
const PrintCase kPrints[] = {
    {0, 16, 12, "____________________", -5.5, 4.5, 0.5, 0.5},
    {0, 16, 12, "Экран", 4.5, 4.5, 0.5, 0.5},
    {0, 16, 12, "Музыка:", -5.4, 0.5, 0.5, 0.5},
    {0, 16, 12, "Выкл", 4.5, -0.5, 0.5, 0.5},
    {0, 16, 12, "Страна: ЖЖЖЖЖЖЖЖЖЖI", -5.5, -1.4, 0.5, 0.5},
    {0, 16, 12, "Хот клавиша: ", -5.5, -3.2, 0.5, 0.5},
    {0, 16, 12, "F12+SHIFT+ALT+CTRL", 2.0, -3.2, 0.4, 0.4},
    {0, 16, 12, "ПРИМЕНИТЬ", -4.0, -5.5, 0.5, 0.5},
    {0, 16, 12, "ОТМЕНА", -4.0, -7.0, 0.5, 0.5},
    {1, 16, 12, "Предыдущая", -5.0, -7.0, 0.3, 0.5},
    {1, 16, 12, "Следующая", -0.3, -7.0, 0.3, 0.5},
    {1, 16, 12, "НАЗАД", 3.7, -7.0, 0.3, 0.5},
    {2, 16, 12, "ЖЖЖЖЖЖЖЖЖЖ   999999", -5.5, 6.5 - 1.12, 0.5, 0.5},
    {2, 16, 12, "ЖЖЖЖЖЖЖЖЖЖ   999999", -5.5, 6.5 - 11.2, 0.5, 0.5},
    {2, 16, 12, "НАЗАД", -7.0, -6.0, 0.4, 0.4},
    {2, 16, 12, "Очистить Рекорды", -3.5, -7.0, 0.4, 0.4},
    {2, 16, 12, "Посмотреть Рекорды На Сайте", -2.5, -6.0, 0.33, 0.4},
    {2, 12, 12, "Ваш результат 999999", -4.3, 4.0, 0.4, 0.4},
    {2, 12, 12, "Введите свое имя:", -3.9, 1.0, 0.4, 0.4},
    {2, 12, 12, "_________________", -5.7, 0.0, 0.6, 0.6},
    {2, 12, 12, "Ваша страна:", -2.8, -1.0, 0.4, 0.4},
    {2, 12, 12, "_________________", -5.7, -2.0, 0.6, 0.6},
    {2, 12, 12, "OK", -3.5, -5.5, 0.4, 0.4},
    {2, 12, 12, "ОТМЕНА", 1.0, -5.5, 0.4, 0.4},
    {3, 10, 8, "Выйти из игры?", -4.6, 1.0, 0.7, 0.7},
    {3, 10, 8, "Выйти в меню?", -4.2, 1.0, 0.7, 0.7},
    {3, 10, 8, "Очистить", -2.5, 1.5, 0.7, 0.7},
    {3, 10, 8, "рекордов?", -2.5, 0.0, 0.7, 0.7},
    {3, 10, 8, "Отправить результат", -4.8, 2.0, 0.5, 0.5},
    {3, 10, 8, "Пожалуйста", -3.3, 1.0, 0.7, 0.7},
    {3, 10, 8, "подождите...", -3.9, -0.5, 0.7, 0.7},
    {3, 10, 8, "Невозможно", -2.4, 3.0, 0.5, 0.5},
    {3, 10, 8, "подключиться", -3.1, 2.0, 0.5, 0.5},
    {3, 10, 8, "Продолжить?", -2.7, 0.0, 0.5, 0.5},
    {3, 10, 8, " ДА", -3.0, -2.5, 0.7, 0.7},
    {3, 10, 8, "НЕТ", 1.5, -2.5, 0.7, 0.7},
};

class AssetSetForms : public ::testing::Test {
 protected:
  void SetUp() override {
    const Bytes font = ReadAll(GamePath("data/_font/Comic Sans MS.wid"));
    ASSERT_GE(font.size(), size_t(kFontAtlasOffset));
    lineHeight = font[12] | font[13] << 8;
    for (int code = 0; code < kFontGlyphCount; ++code) {
      const size_t record = kFontHeaderSize + size_t(code) * kFontGlyphRecordSize;
      advances[code] = font[record + 12] | font[record + 13] << 8;
    }
    const Bytes pack = ReadAll(GamePath("data/Forms.dat"));
    ASSERT_GE(pack.size(), 4u * 8);
    for (int i = 0; i < 4; ++i) {
      SDL_Surface* raw =
          IMG_Load_RW(SDL_RWFromConstMem(pack.data() + U32(pack, 8 * i), int(U32(pack, 8 * i + 4))), 1);
      ASSERT_NE(raw, nullptr);
      forms[i] = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
    }
  }
  void TearDown() override {
    for (SDL_Surface* s : forms) SDL_FreeSurface(s);
  }
  // Plain writing area: opaque and light cream, nothing drawn on it.
  bool Plain(const SDL_Surface* s, int x, int y) const {
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return false;
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return p[3] == 255 && p[0] > 230 && p[1] > 200 && p[2] > 150;
  }
  // The pen's travel over a printed text at horizontal scale sx, without the spacing after the last letter.
  double Width(const std::string& text, double sx) const {
    double width = 0;
    for (unsigned char c : text) width += kFontWorldLineHeight * sx * advances[c] / lineHeight + 0.1 * sx;
    return text.empty() ? 0 : width - 0.1 * sx;
  }
  int lineHeight = 0;
  int advances[kFontGlyphCount] = {};
  SDL_Surface* forms[4] = {};
};

TEST_F(AssetSetForms, PrintedTextsLieOnThePlainWritingArea) {
  for (const PrintCase& c : kPrints) {
    SCOPED_TRACE(std::string(c.text) + " on form " + std::to_string(c.form));
    const SDL_Surface* s = forms[c.form];
    ASSERT_NE(s, nullptr);
    const double x0 = c.x, x1 = c.x + Width(MikText(c.text), c.sx);
    const double y1 = c.y, y0 = c.y - kFontWorldLineHeight * c.sy;
    // World units to the form picture's pixels.
    const double kx = s->w / (1.6 * c.formSX), ky = s->h / (1.6 * c.formSY);
    int bad = 0;
    for (double y = y0; y <= y1; y += 0.05)
      for (double x = x0; x <= x1; x += 0.05)
        bad += !Plain(s, int(s->w / 2.0 + x * kx), int(s->h / 2.0 - y * ky));
    EXPECT_EQ(bad, 0);
  }
}

}  // namespace
