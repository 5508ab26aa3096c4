/*
 * Runs the help screen: a frame, seven page pictures shown one at a time, and three text items
 * below them. Keys move FSelected and act through ChooseSelected, while a click acts by its
 * position and leaves FSelected alone. Both ways end in TurnPage or Close, and Close hands over to
 * the main menu. BuildSprites must run first, since showing and hiding use the handles it creates.
 */
#include "menus/HelpMenu.h"

#include <string>

#include "core/Globals.h"
#include "core/Input.h"
#include "core/Language.h"
#include "core/Packs.h"
#include "menus/MainMenu.h"
#include "menus/MenuText.h"

THelpMenu* HelpMenu = nullptr;

namespace {

struct THelpItem {
  TArea Area;  // of the pointer
  float TextX;
  const char* Text;
};

// The order matters: index i is selection i + 1 for drawing, hovering and ChooseSelected, and
// Click uses the same indexes. Gaps between the areas, such as x -0.5 to 0.3, keep them from
// overlapping.
const THelpItem kItems[3] = {
    {{-5, -0.5, -8, -6}, -5.0f, N_("Предыдущая")},
    {{0.3, 2.8, -8, -6}, -0.3f, N_("Следующая")},
    {{3.5, 6, -8, -6}, 3.7f, N_("НАЗАД")},
};

}  // namespace

void THelpMenu::BuildSprites() {
  FBackground = iSpriteCreate("data\\sprite.x", Camera);
  iSpriteTextureSet(FBackground, LoadPackTexture("data\\Forms.dat", 1, 1000001));
  iSpriteScaleSet(FBackground, Vector2(16, 12));
  iSpriteLocationSet(FBackground, Vector2(0, 0));
  FSelected = 1;
  FPage = 1;
  for (int n = 1; n <= 7; ++n) {
    std::string file = "data\\over" + std::to_string(n) + ".png";
    FPages[n - 1] = CreatePictureSprite("data\\sprite.x", file, 10, 7);
    iSpriteLocationSet(FPages[n - 1], Vector2(0, -1));
  }
}

void THelpMenu::Show() {
  iSpriteShow(FBackground);
  FPage = 1;
  iSpriteShow(FPages[0]);
}

void THelpMenu::MoveSelection(bool Up) {
  if (Up) {
    FSelected = FSelected == 1 ? 3 : FSelected - 1;
  } else {
    FSelected = FSelected == 3 ? 1 : FSelected + 1;
  }
  MenuChangeSoundNow();
}

void THelpMenu::TurnPage(bool Back) {
  if (Back) {
    FPage = FPage == 1 ? 7 : FPage - 1;
  } else {
    FPage = FPage == 7 ? 1 : FPage + 1;
  }
  // Hiding all seven avoids tracking the old page; forward from page 7, FPage is 1 and FPages[0]
  // shows.
  for (THandle page : FPages) iSpriteHide(page);
  iSpriteShow(FPages[FPage - 1]);
}

void THelpMenu::Close() {
  iPrintsHide();
  iSpriteHide(FBackground);
  for (THandle page : FPages) iSpriteHide(page);
  MainMenu->Show();
  SetGameState(gsMainMenu);
}

void THelpMenu::HideAll() {
  iSpriteHide(FBackground);
  iSpriteHide(FPages[0]);
}

void THelpMenu::Draw() {
  iPrintsHide();
  for (int i = 0; i < 3; ++i) {
    SetItemColor(FSelected == i + 1);
    const std::string& text = Tr(kItems[i].Text);
    const float middle = float(kItems[i].Area.Left + kItems[i].Area.Right) / 2;
    PrintMik(text, PlacedX(text, kItems[i].TextX, middle, 0.3f), -7.0f, 0.3f, 0.5f);
  }
}

void THelpMenu::ChooseSelected() {
  if (FSelected == 1) {
    TurnPage(true);
  } else if (FSelected == 2) {
    TurnPage(false);
  } else if (FSelected == 3) {
    Close();
  }
}

// Arrows come before Enter, so with both in one frame Enter acts on the newly selected item.
void THelpMenu::HandleKeys() {
  if (Pressed(keyRight)) MoveSelection(false);
  if (Pressed(keyLeft)) MoveSelection(true);
  if (Pressed(keyEnter)) ChooseSelected();
  if (Pressed(keyEscape)) Close();
}

void THelpMenu::Hover(double x, double y) {
  // Kept so that a pointer resting on one item does not repeat the sound each call.
  uint8_t before = FSelected;
  for (int i = 0; i < 3; ++i)
    if (kItems[i].Area.Contains(x, y)) FSelected = uint8_t(i + 1);
  if (FSelected != before) MenuChangeSoundNow();
}

void THelpMenu::Click(double x, double y) {
  if (kItems[0].Area.Contains(x, y)) TurnPage(true);
  if (kItems[1].Area.Contains(x, y)) TurnPage(false);
  if (kItems[2].Area.Contains(x, y)) Close();
}
