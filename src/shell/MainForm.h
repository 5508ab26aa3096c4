// The main window: the three engine events, music, restarts and the window's timers.
#pragma once

#include <cstdint>
#include <string>

#include "shell/FormTimer.h"

class TMainForm {
 public:
  // The two game-over timers (1 s, 2 s); both start disabled.
  TFormTimer Timer6{1000}, Timer7{2000};

  TMainForm();

  // Reads the start-up files, creates the menus and the game object.
  void FormCreate();
  // First activation of a restarted instance: an instance that started minimised starts its engine
  // (the initialisation event) only now; either way the tune of the scene starts.
  void FormActivate();
  // True from the start of a minimised restart until its first activation: no frame runs.
  bool WaitingForActivation() const { return FWaitingForActivation; }

  // The engine's three events.
  void ThreeImpactInit();
  void ThreeImpactRun();
  void ThreeImpactExit();

  // Runs the timers whose interval has passed; called before each frame.
  void RunTimers();

  // Plays "sound\<Name>.xm" when music is on (a playing tune is left alone when it is off).
  void PlayMusic(const std::string& Name);
  // Stops and frees whatever tune is loaded; the name is not used.
  void StopMusic(const std::string& Name);

  // Stops the engine and ends the program, restarting it for reasons 1, 2 and 4: 1 boss key in full
  // screen, 2 window-mode switch, 3 end opening "play.url", 4 link opened after a restart.
  void Interrupt(uint8_t Reason);
  // Set by Interrupt: the engine is told to stop and no further frame work may run, so that what
  // was saved for the restart is what the game last showed.
  bool Stopping() const { return FStopping; }

  // The file of the tune loaded ("sound\1.xm"), empty when none.
  const std::string& CurrentTune() const { return FCurrentTune; }

  // The game-over sequence (src/shell/GameOverTimers.cpp).
  void Timer6Timer();
  void Timer7Timer();

 private:
  void RunIntro();
  void RunMenuScene();
  void PrintGameNumbers();
  void KeepMusicLooping();
  void RestoreAfterBossKey();
  std::string FCurrentTune;
  bool FActivated = false;
  bool FWaitingForActivation = false;
  bool FStopping = false;
};
