// What the main window does for the floors below the application. The game, the menus, the score
// exchange and the closing screen ask through this interface, which TMainForm implements, so that
// none of them reaches up into the application or into a floor above its own: the tunes, the end of
// the run (restart or exit), the game-over timers, the restart's saved game, and the few steps that
// belong to a screen above the caller (the quit question, the dialog panels a level remakes, the name
// being entered, the score thread, the closing screen).
#pragma once

#include <cstdint>
#include <string>

#include "core/FormTimer.h"
#include "core/GameState.h"
#include "engine/Engine.h"

class TFormServices {
 public:
  // The two game-over timers (1 s, 2 s); both start disabled.
  TFormTimer Timer6{1000}, Timer7{2000};

  // Plays "sound\<Name>.xm" when music is on (a playing tune is left alone when it is off).
  virtual void PlayMusic(const std::string& Name) = 0;
  // Stops and frees whatever tune is loaded; the name is not used.
  virtual void StopMusic(const std::string& Name) = 0;
  // Stops the engine and ends the program, restarting it for reasons 1, 2 and 4: 1 boss key in full
  // screen, 2 window-mode switch, 3 end opening "play.url", 4 link opened after a restart.
  virtual void Interrupt(uint8_t Reason) = 0;

  // Writes the five saved-game files of the game in play (a restart in play).
  virtual void SaveGameForRestart() = 0;
  // Reads and checks the saved game a restart in `state` resumes; false (the files kept aside) when
  // it is damaged.
  virtual bool ReadGameToResume(uint8_t state) = 0;

  // The quit question's dialog over the frozen level.
  virtual void ShowExitMenu() = 0;
  // The panels of the exit dialog and of the name entry, which each level start makes anew.
  virtual THandle& ExitMenuPanel() = 0;
  virtual THandle& NameEntryPanel() = 0;
  // The name typed into the name entry (kept in a saved game).
  virtual TShortString10& EnteredName() = 0;
  // Starts the score thread anew with the entered name, the game's score and the country.
  virtual void StartScoreThread() = 0;
  // Makes and loads the closing screen.
  virtual void MakeShareScreen() = 0;

 protected:
  TFormServices();
  ~TFormServices();
};

// The main window as the floors below the application see it; null when there is none.
TFormServices* Form();
