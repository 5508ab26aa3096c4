// The main window: the three engine events, music, restarts and the window's timers.
#pragma once

#include <cstdint>
#include <string>

#include "shell/FormTimer.h"

class TMainForm {
 public:
  // Restart and end timers (100 ms) and the two game-over timers (1 s, 2 s); all start disabled.
  TFormTimer Timer1{100}, Timer2{100}, Timer3{100}, Timer4{100};
  TFormTimer Timer6{1000}, Timer7{2000};

  TMainForm();

  // Reads the start-up files, creates the menus and the game object.
  void FormCreate();
  // First activation of a restarted instance that started minimised.
  void FormActivate();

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

  // Stops the engine and, 100 ms later, ends or restarts the program: 1 boss key in full screen,
  // 2 window-mode switch, 3 end opening "play.url", 4 link opened after a restart.
  void Interrupt(uint8_t Reason);

  void Timer1Timer();
  void Timer2Timer();
  void Timer3Timer();
  void Timer4Timer();
  // The game-over sequence (src/shell/GameOverTimers.cpp).
  void Timer6Timer();
  void Timer7Timer();

 private:
  void RunIntro();
  void RunMenuScene();
  void PrintGameNumbers();
  void KeepMusicLooping();
  void RestoreAfterBossKey();
};
