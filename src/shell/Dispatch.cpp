#include "shell/Dispatch.h"

#include "core/Globals.h"
#include "core/Settings.h"
#include "core/StateScreens.h"
#include "engine/Engine.h"
#include "game/GameKeys.h"
#include "menus/MainMenu.h"
#include "platform/Platform.h"
#include "shell/MainForm.h"

namespace {

// Hover areas of the main menu's items 1..8, tested in this order.
const TArea MainMenuHoverAreas[TMainMenu::ItemCount] = {
    {-6, 6, 2, 5},       {-4, 4, -0.5, 2},   {-6, 6, -3, -0.5},         {-3, 3, -5.5, -3},
    {-6, 6, -8.5, -5.5}, {-3, 3, -11, -8.5}, {-15.5, -8.5, -9.4, -7.5}, {-15.5, -8.5, -11, -9.8},
};

struct TClickArea {
  TArea Area;
  void (*Action)();
};

const TClickArea MainMenuClickAreas[] = {
    {{-3, 3, -5.5, -3}, OpenHelp},
    {{-3, 3, -11, -8.5}, OpenExitMenu},
    {{-6, 6, -8.5, -5.5}, OpenMoreGames},
    {{-6, 6, -3, -0.5}, OpenRecords},
    {{-4, 4, -0.5, 2}, OpenOptions},
    {{-6, 6, 2, 5}, StartNewGame},
    {{-15.5, -8.5, -9.4, -7.5}, OpenTellAFriend},
    {{-15.5, -8.5, -11, -9.8}, OpenSubscribe},
};

bool Held(int32_t code) {
  return iKeyDown(code) != 0;
}

bool AltHeld() {
  return Held(keyLeftAlt) || Held(keyRightAlt);
}

// Boss key, Alt+Tab and Alt+Enter. True when the frame's keyboard work ends here.
bool ReadGlobalKeys() {
  if (Pressed(Settings.BossKey) && HeldModifiers() == BossModifiers()) {
    if (HidesOnBossKey(GameState)) HideGame();
    if (GameState == gsOptionsBossKey) SetGameState(gsOptions);
  }
  if (AltHeld() && Held(keyTab) && HidesOnBossKey(GameState)) HideGame();
  if (AltHeld() && Held(keyEnter) && MenuScene) {
    SwitchWindowMode();
    return true;
  }
  return false;
}

void MainMenuKeys() {
  if (Pressed(keyUp)) {
    MainMenu->MoveSelection(true);
    MainMenu->Hide();
    MainMenu->Show();
  }
  if (Pressed(keyDown)) {
    MainMenu->MoveSelection(false);
    MainMenu->Hide();
    MainMenu->Show();
  }
  if (Pressed(keyEnter)) RunMainMenuItem(MainMenu->FSelected);
  if (Pressed(keyEscape)) OpenExitMenu();
}

void MainMenuHover(double x, double y) {
  uint8_t before = MainMenu->FSelected;
  for (int i = 0; i < TMainMenu::ItemCount; ++i)
    if (MainMenuHoverAreas[i].Contains(x, y)) MainMenu->FSelected = static_cast<uint8_t>(i + 1);
  if (MainMenu->FSelected != before && Settings.SoundOn) iSoundPlayNow(MenuChangeSound, 0);
  MainMenu->Hide();
  MainMenu->Show();
}

void MainMenuClicks(double x, double y) {
  for (const TClickArea& click : MainMenuClickAreas)
    if (click.Area.Contains(x, y)) click.Action();
}

void ShowMainMenu() {
  MainMenu->Show();
}

void Minimise() {
  if (!RestorePending) {
    SavedMusicOn = Settings.MusicOn;
    SavedSoundOn = Settings.SoundOn;
  }
  RestorePending = 1;
  PlatformMinimiseWindow();
  Settings.SoundOn = 0;
  Settings.MusicOn = 0;
  MainForm->StopMusic("1");
  MainForm->StopMusic("2");
  if (GameState == gsPlaying) SetGameState(gsPaused);
}

}  // namespace

void RegisterShellScreens() {
  RegisterScreen(
      {gsMainMenu},
      {.Keys = MainMenuKeys, .Hover = MainMenuHover, .Click = MainMenuClicks, .Show = ShowMainMenu});
  RegisterScreen({gsPlaying, gsPaused}, {.Keys = [] { ReadGameKeys(); }});
}

void ReadKeyboard() {
  if (ReadGlobalKeys()) return;
  RunKeysOfState();
}

void TrackPointer() {
  double x = 0, y = 0;
  if (!PointerPosition(x, y)) return;
  if (x != LastPointerX || y != LastPointerY) RunHoverOfState(x, y);
  LastPointerX = x;
  LastPointerY = y;
}

void HandleClicks() {
  double x = 0, y = 0;
  if (!PointerPosition(x, y) || !iMouseButtonClick(0)) return;
  RunClickOfState(x, y);
}

void HideGame() {
  if (Settings.Windowed) {
    Minimise();
    return;
  }
  WriteRestartRecord(0);
  MainForm->Interrupt(1);
}

void SwitchWindowMode() {
  // The player has chosen to leave: the closing screen is the last one, not a screen to come back to.
  if (GameState == gsPromo) return;
  WriteRestartRecord(1);
  MainForm->Interrupt(2);
  Settings.Windowed = Settings.Windowed ? 0 : 1;
  SaveSettings(Settings);
}
