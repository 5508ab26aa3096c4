// The texts the game prints over each form land on the form's plain writing area: not off the
// panel, not on its frame, not over its title or icons. Text boxes follow the engine's prints (the
// location is the top left corner of the line; each letter moves the pen by its advance plus the
// print's spacing 0.1 times the horizontal scale), with this font's metrics.
#include <gtest/gtest.h>

#include <string>

#include "SetCommon.h"
#include "engine/FontFile.h"

namespace {

using namespace assetset;

struct PrintCase {
  int form;               // entry of Forms.dat
  double formSX, formSY;  // the form sprite's scale (centred at 0, 0)
  const char* text;       // MIK letters count one byte each; only the length matters here
  int length;
  double x, y, sx, sy;
};

// The longest texts of every row, at their places (the name and country fields at 10 letters).
const PrintCase kPrints[] = {
    {0, 16, 12, "____________________", 20, -5.5, 4.5, 0.5, 0.5},
    {0, 16, 12, "Экран", 5, 4.5, 4.5, 0.5, 0.5},
    {0, 16, 12, "Музыка:", 7, -5.4, 0.5, 0.5, 0.5},
    {0, 16, 12, "Выкл", 4, 4.5, -0.5, 0.5, 0.5},
    {0, 16, 12, "Страна: ААААААААААI", 19, -5.5, -1.4, 0.5, 0.5},
    {0, 16, 12, "Хот клавиша: ", 13, -5.5, -3.2, 0.5, 0.5},
    {0, 16, 12, "F12+SHIFT+ALT+CTRL", 18, 2.0, -3.2, 0.4, 0.4},
    {0, 16, 12, "ПРИМЕНИТЬ", 9, -4.0, -5.5, 0.5, 0.5},
    {0, 16, 12, "ОТМЕНА", 6, -4.0, -7.0, 0.5, 0.5},
    {1, 16, 12, "Предыдущая", 10, -5.0, -7.0, 0.3, 0.5},
    {1, 16, 12, "Следующая", 9, -0.3, -7.0, 0.3, 0.5},
    {1, 16, 12, "НАЗАД", 5, 3.7, -7.0, 0.3, 0.5},
    {2, 16, 12, "АААААААААА   999999", 19, -5.5, 6.5 - 1.12, 0.5, 0.5},
    {2, 16, 12, "АААААААААА   999999", 19, -5.5, 6.5 - 11.2, 0.5, 0.5},
    {2, 16, 12, "НАЗАД", 5, -7.0, -6.0, 0.4, 0.4},
    {2, 16, 12, "Очистить Рекорды", 16, -3.5, -7.0, 0.4, 0.4},
    {2, 16, 12, "Посмотреть Рекорды На Сайте", 27, -2.5, -6.0, 0.33, 0.4},
    {2, 12, 12, "Ваш результат 999999", 20, -4.3, 4.0, 0.4, 0.4},
    {2, 12, 12, "Введите свое имя:", 17, -3.9, 1.0, 0.4, 0.4},
    {2, 12, 12, "_________________", 17, -5.7, 0.0, 0.6, 0.6},
    {2, 12, 12, "Ваша страна:", 12, -2.8, -1.0, 0.4, 0.4},
    {2, 12, 12, "_________________", 17, -5.7, -2.0, 0.6, 0.6},
    {2, 12, 12, "OK", 2, -3.5, -5.5, 0.4, 0.4},
    {2, 12, 12, "ОТМЕНА", 6, 1.0, -5.5, 0.4, 0.4},
    {3, 10, 8, "Выйти из игры?", 14, -4.6, 1.0, 0.7, 0.7},
    {3, 10, 8, "Выйти в меню?", 13, -4.2, 1.0, 0.7, 0.7},
    {3, 10, 8, "Очистить", 8, -2.5, 1.5, 0.7, 0.7},
    {3, 10, 8, "рекордов?", 9, -2.5, 0.0, 0.7, 0.7},
    {3, 10, 8, "Отправить результат", 19, -4.8, 2.0, 0.5, 0.5},
    {3, 10, 8, "Пожалуйста", 10, -3.3, 1.0, 0.7, 0.7},
    {3, 10, 8, "подождите...", 12, -3.9, -0.5, 0.7, 0.7},
    {3, 10, 8, "Невозможно", 10, -2.4, 3.0, 0.5, 0.5},
    {3, 10, 8, "подключиться", 12, -3.1, 2.0, 0.5, 0.5},
    {3, 10, 8, "Продолжить?", 11, -2.7, 0.0, 0.5, 0.5},
    {3, 10, 8, " ДА", 3, -3.0, -2.5, 0.7, 0.7},
    {3, 10, 8, "НЕТ", 3, 1.5, -2.5, 0.7, 0.7},
};

class AssetSetForms : public ::testing::Test {
 protected:
  void SetUp() override {
    const Bytes font = ReadAll(GamePath("data/_font/Comic Sans MS.wid"));
    ASSERT_GE(font.size(), size_t(kFontAtlasOffset));
    lineHeight = font[12] | font[13] << 8;
    const size_t blank = kFontHeaderSize + size_t(' ') * kFontGlyphRecordSize;
    advance = font[blank + 12] | font[blank + 13] << 8;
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
  int lineHeight = 0, advance = 0;
  SDL_Surface* forms[4] = {};
};

TEST_F(AssetSetForms, PrintedTextsLieOnThePlainWritingArea) {
  for (const PrintCase& c : kPrints) {
    SCOPED_TRACE(std::string(c.text) + " on form " + std::to_string(c.form));
    const SDL_Surface* s = forms[c.form];
    ASSERT_NE(s, nullptr);
    const double step = kFontWorldLineHeight * c.sx * advance / lineHeight + 0.1 * c.sx;
    const double x0 = c.x, x1 = c.x + step * c.length - 0.1 * c.sx;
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
