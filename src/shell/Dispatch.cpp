/*
 * Routes input to whatever screen the game is in and carries out hiding and the change of window
 * mode. The screens' handlers are registered once at start-up; afterwards each frame's key, hover
 * and click calls reach them through the current state. Hiding in a window keeps the program
 * running and muted, while the other ways out write a restart record and then stop the engine
 * through MainForm.
 */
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

// Boss key, Alt+Tab and Alt+Enter. True when the frame's keyboard work ends here.
bool ReadGlobalKeys() {
  if (Pressed(Settings.BossKey) && HeldModifiers() == BossModifiers()) {
    if (HidesOnBossKey(GameState)) HideGame();
    if (GameState == gsOptionsBossKey) SetGameState(gsOptions);
  }
  if (AltHeld() && Held(keyTab) && HidesOnBossKey(GameState)) HideGame();
  if (AltHeld() && Held(keyEnter) && MenuScene) {
    SwitchWindowMode();
    // Ending here keeps the same Enter press from also running the selected main menu item.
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
  // Item 0 means the pointer is over no item, so the selection stays where it was.
  if (uint8_t item = TMainMenu::ItemAt(x, y)) MainMenu->FSelected = item;
  if (MainMenu->FSelected != before && Settings.SoundOn) iSoundPlayNow(MenuChangeSound, 0);
  MainMenu->Hide();
  MainMenu->Show();
}

void MainMenuClicks(double x, double y) {
  RunMainMenuItem(TMainMenu::ItemAt(x, y));
}

void ShowMainMenu() {
  MainMenu->Show();
}

void Minimise() {
  // Hiding again before the restore must not save the flags, which are already 0 by then, or the
  // player's sound and music would stay off.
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
  // A pointer at rest triggers no hover, otherwise it would take back each selection made with the
  // arrow keys.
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
  // Interrupt only asks the engine loop to end, so these lines still run and the flipped mode is
  // saved before the program starts again.
  Settings.Windowed = Settings.Windowed ? 0 : 1;
  SaveSettings(Settings);
}
