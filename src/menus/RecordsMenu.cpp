#include "menus/RecordsMenu.h"

#include <string>

#include "core/FormServices.h"
#include "core/Globals.h"
#include "core/Input.h"
#include "core/Language.h"
#include "core/Links.h"
#include "core/Packs.h"
#include "core/Settings.h"
#include "menus/ExitMenu.h"
#include "menus/KeyName.h"
#include "menus/MainMenu.h"
#include "menus/MenuText.h"
#include "platform/Platform.h"

TRecordsMenu* RecordsMenu = nullptr;

namespace {

struct TRecordsItem {
  TArea Area;  // of the pointer
  float TextX, TextY, ScaleX;
  const char* Text;
};

const TRecordsItem kItems[3] = {
    {{-7.1, -5.4, -6.4, -5.6}, -7.0f, -6.0f, 0.4f, N_("НАЗАД")},
    {{-3.6, 3, -7.4, -6.6}, -3.5f, -7.0f, 0.4f, N_("Очистить Рекорды")},
    {{-2.7, 6.7, -6.4, -5.6}, -2.5f, -6.0f, 0.33f, N_("Посмотреть Рекорды На Сайте")},
};

// The rows are laid out as ten columns of name, three blank ones and six of score, right-aligned, on
// columns of kColumn units from x = -5.5; our letters differ in width, so each part is printed
// ending at its column's right edge rather than padded with blanks.
constexpr float kRowsLeft = -5.5f;
constexpr float kColumn = 0.58f;
constexpr float kNameRight = kRowsLeft + 10 * kColumn;
constexpr float kScoreRight = kRowsLeft + 19 * kColumn;
constexpr float kRowScale = 0.5f;

void PrintRightAligned(const std::string& text, float right, float y) {
  PrintMik(text, right - iPrintWidth(text.c_str(), kRowScale, kPrintSpacing, Font), y, kRowScale, kRowScale);
}

bool InItem(int i, double x, double y) {
  return kItems[i].Area.Contains(x, y);
}

void RunItem(uint8_t item) {
  if (item == 1) CloseRecords();
  if (item == 2) AskClearRecords();
  if (item == 3) OpenOnlineRecords();
}

}  // namespace

void TRecordsMenu::BuildSprites() {
  FBackground = iSpriteCreate("data\\sprite.x", Camera);
  iSpriteTextureSet(FBackground, LoadPackTexture("data\\Forms.dat", 2, 1000001));
  iSpriteScaleSet(FBackground, Vector2(16, 12));
  iSpriteLocationSet(FBackground, Vector2(0, 0));
  FSelected = 1;
}

void TRecordsMenu::Show() {
  iSpriteShow(FBackground);
}

void TRecordsMenu::Hide() {
  iSpriteHide(FBackground);
}

void TRecordsMenu::MoveSelection(bool Up) {
  if (Up) {
    FSelected = FSelected == 1 ? 3 : FSelected - 1;
  } else {
    FSelected = FSelected == 3 ? 1 : FSelected + 1;
  }
  MenuChangeSoundPlay();
}

void TRecordsMenu::Draw() {
  iPrintsHide();
  SetPrintColor(kPureRed);
  for (int i = 1; i <= 10; ++i) {
    const TRecordRow& row = Records[i - 1];
    float y = float(6.5 - 1.12 * i);
    PrintRightAligned(FieldText(row.Name), kNameRight, y);
    PrintRightAligned(std::to_string(row.Score), kScoreRight, y);
  }
  for (int i = 0; i < 3; ++i) {
    SetItemColor(FSelected == i + 1);
    const TRecordsItem& item = kItems[i];
    const std::string& text = Tr(item.Text);
    const float middle = float(item.Area.Left + item.Area.Right) / 2;
    PrintMik(text, PlacedX(text, item.TextX, middle, item.ScaleX), item.TextY, item.ScaleX, 0.4f);
  }
}

void TRecordsMenu::HandleKeys() {
  if (Pressed(keyUp) || Pressed(keyRight)) MoveSelection(true);
  if (Pressed(keyDown) || Pressed(keyLeft)) MoveSelection(false);
  if (Pressed(keyEnter)) {
    RunItem(FSelected);
    return;
  }
  if (Pressed(keyEscape)) CloseRecords();
}

// Tested in the order back, online table, clear.
void TRecordsMenu::Hover(double x, double y) {
  uint8_t before = FSelected;
  for (int i : {0, 2, 1})
    if (InItem(i, x, y)) FSelected = uint8_t(i + 1);
  if (FSelected != before) MenuChangeSoundNow();
}

void TRecordsMenu::Click(double x, double y) {
  for (int i : {0, 2, 1})
    if (InItem(i, x, y)) RunItem(uint8_t(i + 1));
}

void CloseRecords() {
  iPrintsHide();
  RecordsMenu->Hide();
  MainMenu->Show();
  SetGameState(gsMainMenu);
}

void AskClearRecords() {
  iPrintsHide();
  RecordsMenu->Hide();
  SetGameState(gsClearRecordsQuestion);
  ExitMenu->FSelected = 2;
  ExitMenu->Show();
}

// In a window the desktop opens the page at once; in full screen the game would cover it, so the
// request is carried over a restart that opens it.
void OpenOnlineRecords() {
  if (Settings.Windowed) {
    PlatformMinimiseWindow();
    ShellOpen(OnlineScoresAddress());
    return;
  }
  RestartRecord.SavedState = GameState;
  RestartRecord.SavedMenuScene = 1;
  RestartRecord.LinkScoresPage = 1;
  SaveRestartRecord();
  Form()->Interrupt(4);
}

// The rewrite replaces the file whole, so a table on disk is never left half cleared.
void ClearRecords() {
  FillDefaultRecords(Records);
  SaveRecords();
  iPrintsHide();
  ExitMenu->Hide();
  SetGameState(gsRecords);
  RecordsMenu->Show();
}
