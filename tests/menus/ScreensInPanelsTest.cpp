// The screens as the player sees them: every text printed on a menu or dialog lands inside its
// panel, clear of the panel's frame. The texts' pixels are found by taking the picture with and
// without the prints.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "MenuTestKit.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "game/Game.h"
#include "menus/ExitMenu.h"
#include "menus/HelpMenu.h"
#include "menus/KeyName.h"
#include "menus/MainMenu.h"
#include "menus/OptMenu.h"
#include "menus/RecordInputMenu.h"
#include "menus/RecordsMenu.h"

namespace {

struct TBox {
  int Left = 800, Top = 600, Right = -1, Bottom = -1;
  bool Empty() const { return Right < Left; }
};

class ScreensInPanelsTest : public ShellTest {
 protected:
  SDL_Surface* Shoot(const char* name) {
    std::string file = FilePath(name);
    if (!Host->Screenshot(file)) return nullptr;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return picture;
  }

  // The pixels that the prints change, row by row (empty when a picture could not be taken).
  std::vector<bool> Ink() {
    SDL_Surface* with = Shoot("with.png");
    iPrintsHide();
    SDL_Surface* without = Shoot("without.png");
    std::vector<bool> ink;
    if (with && without) {
      ink.resize(800 * 600);
      for (int y = 0; y < 600; ++y) {
        const uint32_t* a =
            reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(with->pixels) + y * with->pitch);
        const uint32_t* b =
            reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(without->pixels) + y * without->pitch);
        for (int x = 0; x < 800; ++x) ink[size_t(y * 800 + x)] = a[x] != b[x];
      }
    }
    if (with) SDL_FreeSurface(with);
    if (without) SDL_FreeSurface(without);
    return ink;
  }

  // The smallest box around the inked pixels in the rows top..bottom and the columns left..right.
  static TBox BoxOf(const std::vector<bool>& ink, int top, int bottom, int left = 0, int right = 799) {
    TBox box;
    if (ink.empty()) return box;
    for (int y = std::max(top, 0); y <= std::min(bottom, 599); ++y)
      for (int x = std::max(left, 0); x <= std::min(right, 799); ++x)
        if (ink[size_t(y * 800 + x)])
          box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x),
                 std::max(box.Bottom, y)};
    return box;
  }

  // The smallest box around every pixel that the prints change, in the rows top..bottom.
  TBox TextBox(int top = 0, int bottom = 599) { return BoxOf(Ink(), top, bottom); }

  // The texts lie within the panel, clear of its frame (about 24 pixels on each side).
  static void CheckInside(const char* screen, const TBox& text, int scaleX, int scaleY) {
    const int frame = 24;
    const int left = 400 - 20 * scaleX + frame, right = 400 + 20 * scaleX - frame;
    const int top = 300 - 20 * scaleY + frame, bottom = 300 + 20 * scaleY - frame;
    ASSERT_FALSE(text.Empty()) << screen << " printed nothing";
    EXPECT_TRUE(left <= text.Left && text.Right <= right && top <= text.Top && text.Bottom <= bottom)
        << screen << ": texts span " << text.Left << ".." << text.Right << " x " << text.Top << ".."
        << text.Bottom << ", the panel's inside " << left << ".." << right << " x " << top << ".." << bottom;
  }

  // The box of the line printed at height y with scale s: its cell hangs 1.25 s units below y.
  TBox LineBox(float y, float s) { return TextBox(int(300 - 25 * y), int(300 - 25 * (y - 1.25f * s))); }

  // The line's ink is centred on x within 20 pixels.
  static void CheckCentred(const std::string& what, const TBox& box, float x) {
    ASSERT_FALSE(box.Empty()) << what << " printed nothing";
    const double middle = (box.Left + box.Right) / 2.0;
    EXPECT_NEAR(middle, 400 + 25 * x, 20) << what << " spans " << box.Left << ".." << box.Right;
  }
};

// The widest texts each screen can show: ten-letter names and countries of the widest letter,
// six-digit scores, the longest boss-key text.
TEST_F(ScreensInPanelsTest, EveryTextSitsInsideItsPanel) {
  StartAtMenu();
  const std::string wide = MikText("ЖЖЖЖЖЖЖЖЖЖ");
  for (TRecordRow& row : Records) {
    SetField(row.Name, wide);
    row.Score = 999999;
  }
  auto closeDialog = [] {
    ExitMenu->Hide();
    SetGameState(gsMainMenu);
  };
  auto ask = [](uint8_t state) {
    return [state] {
      SetGameState(state);
      ExitMenu->FNoticeFrames = 150;  // the notice that the score was sent lasts this long
      ExitMenu->Show();
    };
  };
  auto openOptionsTyping = [&wide] {
    OpenOptions();
    SetField(SettingsCopy.Country, wide);
    SettingsCopy.BossKey = 68;  // F10
    SettingsCopy.BossShift = SettingsCopy.BossAlt = SettingsCopy.BossCtrl = 1;
    OptMenu->FSelected = 5;
    SetGameState(gsOptionsCountry);
  };
  // A panel of sprite scale (sx, sy) covers 40 sx x 40 sy pixels around the middle of the screen.
  struct Case {
    const char* screen;
    std::function<void()> open, close;
    int scaleX, scaleY;
  } cases[] = {
      {"options", openOptionsTyping, [] { OptMenu->Cancel(); }, 16, 12},
      {"help", [] { OpenHelp(); }, [] { HelpMenu->Close(); }, 16, 12},
      {"high scores", [] { OpenRecords(); }, [] { CloseRecords(); }, 16, 12},
      {"leave the program", [] { OpenExitMenu(); }, [] { BackToMainMenu(); }, 10, 8},
      {"clear the table", ask(gsClearRecordsQuestion), closeDialog, 10, 8},
      {"send the score", ask(gsSendQuestion), closeDialog, 10, 8},
      {"sending", ask(gsSending), closeDialog, 10, 8},
      {"sending failed", ask(gsSendFailed), closeDialog, 10, 8},
      {"score sent", ask(gsSent), closeDialog, 10, 8},
  };
  for (const Case& c : cases) {
    c.open();
    Frame();
    TBox text = TextBox();
    CheckInside(c.screen, text, c.scaleX, c.scaleY);
    c.close();
    Frame();
  }

  FillDefaultRecords(Records);
  StartNewGame();
  Frames(2);
  Game->SetScore(999999);
  SetField(Settings.Country, wide);
  CheckNewRecord();
  SetField(RecordInputMenu->FName, wide);
  Frame();
  CheckInside("name entry", TextBox(), 12, 12);
}

// The high-score rows line up whatever their names are made of: every name ends at one x, every
// score at another, as ten columns of name, three blank and six of score would put them.
TEST_F(ScreensInPanelsTest, HighScoreRowsLineUp) {
  StartAtMenu();
  const struct {
    const char* name;
    int32_t score;
  } rows[10] = {{"ЖЖЖЖЖЖЖЖЖЖ", 999999}, {"Ян", 123456}, {"Александра", 20000}, {"1234567890", 7},
                {"Лоту", 1000},         {"ш", 0},       {"Ы-ы ы", -7},         {"ЩЩ", 1234567},
                {"ййййййййй", 88},      {"", 5}};
  for (int i = 0; i < 10; ++i) {
    SetField(Records[i].Name, MikText(rows[i].name));
    Records[i].Score = rows[i].score;
  }
  OpenRecords();
  Frame();
  std::vector<bool> ink = Ink();
  ASSERT_FALSE(ink.empty());
  // The name column ends left of x = 1.6 (pixel 440), the score column right of it.
  const int split = 440;
  std::vector<int> nameEnds, scoreEnds;
  for (int i = 1; i <= 10; ++i) {
    float y = float(6.5 - 1.12 * i);
    int top = int(300 - 25 * y), bottom = int(300 - 25 * (y - 0.625f));
    TBox name = BoxOf(ink, top, bottom, 0, split - 1), score = BoxOf(ink, top, bottom, split, 799);
    const char* what = rows[i - 1].name;
    ASSERT_FALSE(score.Empty()) << "row " << i << " shows no score";
    EXPECT_EQ(name.Empty(), *what == 0) << "row " << i << " \"" << what << "\"";
    if (!name.Empty()) nameEnds.push_back(name.Right);
    scoreEnds.push_back(score.Right);
  }
  auto spread = [](const std::vector<int>& ends) {
    return *std::max_element(ends.begin(), ends.end()) - *std::min_element(ends.begin(), ends.end());
  };
  EXPECT_LE(spread(nameEnds), 2) << "the names end at different places";
  EXPECT_LE(spread(scoreEnds), 2) << "the scores end at different places";
  CloseRecords();
}

// Texts written at a place that centres them come out centred: the questions over the middle of
// their box, "TIME IS OVER!" over the middle of the screen.
TEST_F(ScreensInPanelsTest, CentredTextsSitOverTheirMiddle) {
  StartAtMenu();
  struct Line {
    uint8_t state;
    const char* text;
    float y, scale;
  } lines[] = {
      {gsExitQuestion, "Выйти из игры?", 1.0f, 0.7f},
      {gsClearRecordsQuestion, "Очистить", 1.5f, 0.7f},
      {gsClearRecordsQuestion, "рекорды?", 0, 0.7f},
      {gsSendQuestion, "Отправить результат", 2.0f, 0.5f},
      {gsSendQuestion, "на страницу", 1.0f, 0.5f},
      {gsSendQuestion, "рекордов?", 0, 0.5f},
      {gsSending, "Пожалуйста", 1.0f, 0.7f},
      {gsSending, "подождите...", -0.5f, 0.7f},
      {gsSendFailed, "Невозможно", 3.0f, 0.5f},
      {gsSendFailed, "подключиться", 2.0f, 0.5f},
      {gsSendFailed, "к серверу.", 1.0f, 0.5f},
      {gsSendFailed, "Продолжить?", 0, 0.5f},
      {gsSent, "Результат", 1.0f, 0.7f},
      {gsSent, "отправлен!", -0.5f, 0.7f},
  };
  for (const Line& line : lines) {
    SetGameState(line.state);
    ExitMenu->FNoticeFrames = 150;
    ExitMenu->Show();
    Frame();
    CheckCentred(line.text, LineBox(line.y, line.scale), 0);
  }
  ExitMenu->Hide();
  SetGameState(gsMainMenu);
  Frame();

  StartNewGame();
  Frames(210);
  ASSERT_FALSE(Game->FIntro) << "the ship's arrival is over";
  Game->FTimeOver = true;
  Game->FTimeOverTimer = 2;
  Frame();
  ASSERT_TRUE(IsPrinted("TIME IS OVER!"));
  CheckCentred("TIME IS OVER!", LineBox(0, 1), 0);
}

}  // namespace
