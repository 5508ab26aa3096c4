// The main window: the three engine events, music, restarts and the window's timers.
#pragma once

#include <cstdint>
#include <string>

#include "core/FormServices.h"

class TMainForm final : public TFormServices {
 public:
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
  // The menu's sound and the scene's tune, made once the audio device that opens apart is ready.
  void StartSoundsWhenReady();
  void ThreeImpactExit();

  // Runs the timers whose interval has passed; called before each frame.
  void RunTimers();

  void PlayMusic(const std::string& Name) override;
  void StopMusic(const std::string& Name) override;
  void Interrupt(uint8_t Reason) override;

  // What the floors below ask of the screens above them.
  void SaveGameForRestart() override;
  bool ReadGameToResume(uint8_t state) override;
  void ShowExitMenu() override;
  THandle& ExitMenuPanel() override;
  THandle& NameEntryPanel() override;
  TShortString10& EnteredName() override;
  void StartScoreThread() override;
  void MakeShareScreen() override;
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
  bool FSoundsPending = false;
  bool FWaitingForActivation = false;
  bool FStopping = false;
};

extern TMainForm* MainForm;

// Shows or hides the menu scene's decor, its figures and its ravens: the intro's spiral winds over
// black until the background has grown to full size.
void ShowMenuSceneDecor(bool shown);
