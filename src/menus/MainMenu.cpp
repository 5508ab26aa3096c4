#include "menus/MainMenu.h"

#include "core/FormServices.h"
#include "core/Globals.h"
#include "core/GoToLink.h"
#include "core/Packs.h"
#include "core/Settings.h"
#include "game/Game.h"
#include "menus/ExitMenu.h"
#include "menus/HelpMenu.h"
#include "menus/MenuFigures.h"
#include "menus/OptMenu.h"
#include "menus/RecordsMenu.h"
#include "platform/Platform.h"

TMainMenu* MainMenu = nullptr;

namespace {

const char* const MainMenuPack = "data\\MainMenu.dat";
constexpr double FadeStep = 0.05;

struct TItemLayout {
  int32_t NormalId, HighlightId;
  Vector2 Location, Scale;
  TArea Area;  // where the pointer selects and clicks it; no two items' areas overlap
};

// Items 1..6 in the middle column, then the two small link items at the lower left.
const TItemLayout ItemLayout[TMainMenu::ItemCount] = {
    {1000010, 1000016, {-0.1f, 3.5f}, {10, 2}, {-6, 6, 2, 5}},
    {1000011, 1000017, {-0.1f, 0.9f}, {10, 2}, {-4, 4, -0.5, 2}},
    {1000012, 1000018, {-0.1f, -1.7f}, {10, 2}, {-6, 6, -3, -0.5}},
    {1000013, 1000019, {-0.1f, -4.4f}, {10, 2}, {-3, 3, -5.5, -3}},
    {1000014, 1000020, {-0.1f, -7.0f}, {10, 2}, {-6, 6, -8.5, -5.5}},
    {1000015, 1000021, {-0.1f, -9.7f}, {10, 2}, {-3, 3, -11, -8.5}},
    {1001400, 1001402, {-12.0f, -8.3f}, {6.4f, 3.2f}, {-15.5, -8.5, -9.4, -7.5}},
    {1001401, 1001403, {-12.0f, -10.5f}, {6.4f, 3.2f}, {-15.5, -8.5, -11, -9.8}},
};

THandle CreateItemSprite(uint16_t entry, int32_t textureId, const TItemLayout& layout) {
  THandle sprite = iSpriteCreate("data\\sprite.x", Camera);
  iSpriteTextureSwap(sprite, LoadPackTexture(MainMenuPack, entry, textureId));
  iSpriteScaleSet(sprite, layout.Scale);
  iSpriteLocationSet(sprite, layout.Location);
  return sprite;
}

void HideMenuScene() {
  iSpriteHide(BackgroundSprite);
  iSpriteHide(DecorSprite);
  for (THandle sprite : MenuFigureSprites()) iSpriteHide(sprite);
  iSpriteHide(SunSprite);
  iSpriteHide(CloudSprite);
  for (TMenuRaven* raven : MenuRavens) iSpriteHide(raven->FSprite);
}

void ShowMenuSceneSprites() {
  iSpriteShow(BackgroundSprite);
  iSpriteShow(DecorSprite);
  for (THandle sprite : MenuFigureSprites()) iSpriteShow(sprite);
  iSpriteShow(SunSprite);
  iSpriteShow(CloudSprite);
}

// In a window the desktop opens the link at once; in full screen the game would be covered, so the
// request is carried over a restart into a window-less start that opens it. Without its link file
// the item does nothing: no minimising, no restart for nothing.
void OpenLink(const char* fileName, uint8_t TRestartRecord::*flag) {
  if (!GameFileExists(fileName)) return;
  if (Settings.Windowed) {
    PlatformMinimiseWindow();
    ShellOpen(fileName);
    return;
  }
  RestartRecord.SavedState = GameState;
  RestartRecord.SavedMenuScene = 1;
  RestartRecord.*flag = 1;
  SaveRestartRecord();
  Form()->Interrupt(4);
}

}  // namespace

void TMainMenu::BuildSprites() {
  for (int i = 0; i < ItemCount; ++i)
    FItemSprites[i] = CreateItemSprite(static_cast<uint16_t>(2 * i), ItemLayout[i].NormalId, ItemLayout[i]);
  for (int i = 0; i < ItemCount; ++i)
    FHighlightSprites[i] =
        CreateItemSprite(static_cast<uint16_t>(2 * i + 1), ItemLayout[i].HighlightId, ItemLayout[i]);
  // Item 2's highlight starts lit, so the first frames show it fading out while item 1's fades in.
  for (int i = 0; i < 6; ++i) {
    FHighlightAlpha[i] = i == 1 ? 1.0 : 0.0;
    iSpriteColorSet(FHighlightSprites[i], 1, 1, 1, static_cast<float>(FHighlightAlpha[i]));
  }
  FSelected = 1;
}

void TMainMenu::MoveSelection(bool Up) {
  if (Up)
    FSelected = FSelected == 1 ? ItemCount : FSelected - 1;
  else
    FSelected = FSelected == ItemCount ? 1 : FSelected + 1;
  if (Settings.SoundOn) iSoundPlayNow(MenuChangeSound, 0);
}

void TMainMenu::Hide() {
  for (THandle sprite : FItemSprites) iSpriteHide(sprite);
  for (THandle sprite : FHighlightSprites) iSpriteHide(sprite);
}

void TMainMenu::Show() {
  for (THandle sprite : FItemSprites) iSpriteShow(sprite);
  for (THandle sprite : FHighlightSprites) iSpriteShow(sprite);
}

void TMainMenu::UpdateHighlights() {
  for (int i = 0; i < ItemCount; ++i) {
    bool selected = i + 1 == FSelected;
    if (selected && FHighlightAlpha[i] < 1.0) FHighlightAlpha[i] += FadeStep;
    if (!selected && FHighlightAlpha[i] > 0.0) FHighlightAlpha[i] -= FadeStep;
    iSpriteColorSet(FHighlightSprites[i], 1, 1, 1, static_cast<float>(FHighlightAlpha[i]));
  }
}

void ShowMenuSceneAfterGame() {
  HideGameScene();
  // The ship's descent raises the view; the menus are seen from the resting camera.
  CameraLocation = Vector3(0, 0, -10);
  iCameraLocationSet(Camera, CameraLocation);
  iPrintsHide();
  ShowMenuSceneSprites();
}

void StartNewGame() {
  iSpriteHide(CursorSprite);
  MainMenu->Hide();
  iPrintsHide();
  // The intro's spiral may still be drifting when the first game starts at once.
  iParticleHide(ClotParticles);
  SetGameState(gsLevelStart);
  HideMenuScene();
  Form()->StopMusic("1");
  if (!Game->FResourcesCreated) Game->CreateResources();
  HelpMenu->HideAll();
  OptMenu->Hide();
  RecordsMenu->Hide();
  MenuScene = 0;
}

void OpenOptions() {
  MainMenu->Hide();
  MainMenu->Show();
  OptMenu->Open();
}

void OpenRecords() {
  MainMenu->Hide();
  MainMenu->Show();
  RecordsMenu->Show();
  SetGameState(gsRecords);
}

void OpenHelp() {
  MainMenu->Hide();
  MainMenu->Show();
  HelpMenu->Show();
  SetGameState(gsHelp);
}

void OpenMoreGames() {
  OpenLink("moregames.url", &TRestartRecord::LinkMoreGames);
}

void OpenExitMenu() {
  MainMenu->Hide();
  MainMenu->Show();
  ExitMenu->Show();
  SetGameState(gsExitQuestion);
}

void OpenTellAFriend() {
  OpenLink("tellafriend.url", &TRestartRecord::LinkTellAFriend);
}

void OpenSubscribe() {
  OpenLink("subscribe.url", &TRestartRecord::LinkSubscribe);
}

uint8_t TMainMenu::ItemAt(double x, double y) {
  for (int i = 0; i < ItemCount; ++i)
    if (ItemLayout[i].Area.Contains(x, y)) return static_cast<uint8_t>(i + 1);
  return 0;
}

void RunMainMenuItem(uint8_t item) {
  static void (*const Actions[TMainMenu::ItemCount])() = {StartNewGame,    OpenOptions,   OpenRecords,
                                                          OpenHelp,        OpenMoreGames, OpenExitMenu,
                                                          OpenTellAFriend, OpenSubscribe};
  if (item >= 1 && item <= TMainMenu::ItemCount) Actions[item - 1]();
}
