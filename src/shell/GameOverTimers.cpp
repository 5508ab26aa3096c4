// The game-over sequence: a second after the last life is lost the picture waits alone (no numbers,
// no input), two seconds later the high-score check leads to the name entry or the main menu.
#include "core/GameState.h"
#include "core/Globals.h"
#include "engine/Engine.h"
#include "menus/RecordInputMenu.h"
#include "shell/MainForm.h"

void TMainForm::Timer6Timer() {
  Timer7.SetEnabled(true);
  SetGameState(gsGameOverWait);
  Timer6.SetEnabled(false);
}

void TMainForm::Timer7Timer() {
  CheckNewRecord();
  // No row beaten: back in the menus, with their tune.
  if (GameState == gsMainMenu) {
    StopMusic("2");
    PlayMusic("1");
  }
  Timer7.SetEnabled(false);
  iSpriteShow(CursorSprite);
}
