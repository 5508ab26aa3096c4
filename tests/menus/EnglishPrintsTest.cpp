// The English texts the game prints lie on the plain writing area of their panel, as the Russian
// ones do (tests/assets/SetFormsTest.cpp): every print of each screen, at the place the game gives
// it, over the English panels. A translation too long for its place fails here.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "MenuTestKit.h"
#include "core/Globals.h"
#include "core/Input.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "engine/FileRead.h"
#include "engine/FontFile.h"
#include "engine/Paths.h"
#include "game/Game.h"
#include "menus/ExitMenu.h"
#include "menus/MainMenu.h"
#include "menus/MenuText.h"
#include "menus/RecordInputMenu.h"

namespace {

class EnglishPrintsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    std::string error;
    ASSERT_TRUE(SetLanguage("en", error)) << error;
    std::vector<uint8_t> pack;
    ASSERT_EQ(ReadRegularFile(ResolvePath("data\\Forms.dat"), 64 << 20, pack), TFileRead::Ok);
    ASSERT_NE(ResolvePath("data\\Forms.dat").find("lang/en"), std::string::npos);
    for (int i = 0; i < 4; ++i) {
      auto word = [&](size_t at) {
        return uint32_t(pack[at] | pack[at + 1] << 8 | pack[at + 2] << 16 | pack[at + 3] << 24);
      };
      SDL_Surface* raw = IMG_Load_RW(SDL_RWFromConstMem(pack.data() + word(8 * i), int(word(8 * i + 4))), 1);
      ASSERT_NE(raw, nullptr);
      Forms[i] = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
    }
  }
  void TearDown() override {
    for (SDL_Surface* s : Forms) SDL_FreeSurface(s);
    std::string error;
    SetLanguage(kBaseLanguage, error);
    ShellTest::TearDown();
  }

  bool Plain(const SDL_Surface* s, int x, int y) const {
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return false;
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return p[3] == 255 && p[0] > 230 && p[1] > 200 && p[2] > 150;
  }

  // Every print now shown, on form Form shown at scale (SX, SY) centred at (0, 0).
  void ExpectPrintsOnForm(const char* screen, int form, double sx, double sy) {
    const std::vector<TPrintedText> prints = EnginePrints();
    ASSERT_FALSE(prints.empty()) << screen;
    const SDL_Surface* s = Forms[form];
    const double kx = s->w / (1.6 * sx), ky = s->h / (1.6 * sy);
    for (const TPrintedText& p : prints) {
      const double x0 = p.X, x1 = p.X + iPrintWidth(p.Text.c_str(), p.ScaleX, kPrintSpacing, Font);
      const double y1 = p.Y, y0 = p.Y - kFontWorldLineHeight * p.ScaleY;
      int bad = 0;
      for (double y = y0; y <= y1; y += 0.05)
        for (double x = x0; x <= x1; x += 0.05)
          bad += !Plain(s, int(s->w / 2.0 + x * kx), int(s->h / 2.0 - y * ky));
      EXPECT_EQ(bad, 0) << screen << ": \"" << p.Text << "\"";
    }
    // Prints of one line do not run into each other (underlines, which lie under texts, aside).
    auto underline = [](const std::string& text) { return text.find_first_not_of('_') == std::string::npos; };
    for (const TPrintedText& a : prints)
      for (const TPrintedText& b : prints) {
        if (&a == &b || a.Y != b.Y || a.X > b.X || underline(a.Text) || underline(b.Text)) continue;
        EXPECT_LE(a.X + iPrintWidth(a.Text.c_str(), a.ScaleX, kPrintSpacing, Font), b.X)
            << screen << ": \"" << a.Text << "\" runs into \"" << b.Text << "\"";
      }
  }

  SDL_Surface* Forms[4] = {};
};

TEST_F(EnglishPrintsTest, TheMenusPrintsFitTheirPanels) {
  StartAtMenu();
  OpenOptions();
  Frame();
  ExpectPrintsOnForm("options", 0, 16, 12);
  Press(keyEscape);
  OpenHelp();
  Frame();
  ExpectPrintsOnForm("help", 1, 16, 12);
  Press(keyEscape);
  OpenRecords();
  Frame();
  ExpectPrintsOnForm("high scores", 2, 16, 12);
}

TEST_F(EnglishPrintsTest, TheNameEntryAndEveryQuestionFitTheirPanels) {
  StartAtMenu();
  StartNewGame();
  Frames(2);
  Game->SetScore(999999);
  CheckNewRecord();
  Frame();
  ExpectPrintsOnForm("name entry", 2, 12, 12);
  for (uint8_t state : {gsExitQuestion, gsClearRecordsQuestion, gsQuitQuestion, gsSendQuestion, gsSending,
                        gsSendFailed, gsSent}) {
    SetGameState(state);
    ExitMenu->Show();
    ExitMenu->Draw();
    ExpectPrintsOnForm(("question of state " + std::to_string(state)).c_str(), 3, 10, 8);
  }
}

}  // namespace
