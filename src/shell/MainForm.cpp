#include "shell/MainForm.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "core/Globals.h"
#include "core/Links.h"
#include "core/Random.h"
#include "core/Settings.h"
#include "core/SimOptions.h"
#include "engine/Engine.h"
#include "engine/Host.h"
#include "game/Game.h"
#include "game/SavedGame.h"
#include "menus/ExitMenu.h"
#include "menus/KeyName.h"
#include "menus/MainMenu.h"
#include "menus/MenuScreens.h"
#include "menus/RecordInputMenu.h"
#include "online/ConnThread.h"
#include "platform/Platform.h"
#include "promo/Share.h"
#include "shell/Dispatch.h"
#include "shell/MenuSceneRecord.h"

namespace {

uint32_t ClockSeed() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// The links a restart was asked to open, in their order; start-up opens each flagged one once.
void OpenRestartLinks() {
  if (RestartRecord.LinkMoreGames) ShellOpen("moregames.url");
  if (RestartRecord.LinkScoresPage) ShellOpen(OnlineScoresAddress());
  if (RestartRecord.LinkTellAFriend) ShellOpen("tellafriend.url");
  if (RestartRecord.LinkSubscribe) ShellOpen("subscribe.url");
  RestartRecord.LinkMoreGames = 0;
  RestartRecord.LinkScoresPage = 0;
  RestartRecord.LinkTellAFriend = 0;
  RestartRecord.LinkSubscribe = 0;
}

}  // namespace

TMainForm* MainForm = nullptr;

TMainForm::TMainForm() {
  Timer6.OnTimer = [this] { Timer6Timer(); };
  Timer7.OnTimer = [this] { Timer7Timer(); };
}

void TMainForm::FormCreate() {
  SendLinksToScoreServer();
  ScoreThread = new ConnThrd;
  RestorePending = 0;
  Randomize(SimSeedSet ? SimSeed : ClockSeed());
  MenuScene = 1;
  ReadStartupFiles();  // the files it defaults are written once the first picture shows
  MainMenu = new TMainMenu;
  CreateMenus();
  RegisterMenuScreens();
  RegisterShellScreens();
  Game = new TGame;
  if (!RestartRecord.Restarted) {
    SetGameState(gsMainMenu);
    return;
  }
  FWaitingForActivation = !RestartRecord.VisibleStart;
  OpenRestartLinks();
}

// The tune is that of the scene resumed: a game brought back keeps its own tune.
void TMainForm::FormActivate() {
  if (!RestartRecord.Restarted || FActivated) return;
  FActivated = true;
  if (FWaitingForActivation) {
    FWaitingForActivation = false;
    ThreeImpactInit();
    EngineHostLog(("resumed state " + std::to_string(GameState)).c_str());
  }
  if (GameState != gsLevelStart) PlayMusic(MenuScene ? "1" : "2");
}

void TMainForm::ThreeImpactExit() {
  iExit();
}

void TMainForm::RunTimers() {
  uint32_t now = GetTickCount();
  Timer6.RunIfDue(now);
  Timer7.RunIfDue(now);
}

void TMainForm::PlayMusic(const std::string& Name) {
  if (!Settings.MusicOn) return;
  LastSongOrder = 0;
  if (Song != 0) SongFree(Song);
  FCurrentTune = "sound\\" + Name + ".xm";
  Song = SongLoadFromFile(FCurrentTune.c_str());
  if (Song != 0)
    SongPlay(Song);
  else
    FCurrentTune.clear();
}

void TMainForm::StopMusic(const std::string&) {
  if (Song != 0) SongFree(Song);
  Song = 0;
  FCurrentTune.clear();
}

// The engine loop ends at iExit; the host then runs the program's end, which starts the
// executable again when a restart was asked for.
void TMainForm::Interrupt(uint8_t Reason) {
  if (Reason < 1 || Reason > 4) return;
  if (Reason == 3)
    ShellOpen("play.url");
  else
    PlatformRequestRestart();
  FStopping = true;
  ThreeImpactExit();
}

void TMainForm::SaveGameForRestart() {
  SaveGame(CaptureMenuScene());
}

// The saved game is checked whole before anything of it is used; a damaged one is kept aside and
// the program starts afresh at the main menu.
bool TMainForm::ReadGameToResume(uint8_t state) {
  TSavedGame saved;
  std::string fault;
  if (!ReadSavedGame(state, saved, fault)) {
    std::fprintf(stderr, "tumblewick: the saved game is damaged (%s); starting afresh\n", fault.c_str());
    KeepDamagedSavedGame();
    return false;
  }
  SetPendingSavedGame(std::move(saved));
  return true;
}

void TMainForm::ShowExitMenu() {
  ExitMenu->Show();
}

THandle& TMainForm::ExitMenuPanel() {
  return ExitMenu->FBackground;
}

THandle& TMainForm::NameEntryPanel() {
  return RecordInputMenu->FBackground;
}

TShortString10& TMainForm::EnteredName() {
  return RecordInputMenu->FName;
}

// A retry after a failure sends the same name, score and country again.
void TMainForm::StartScoreThread() {
  delete ScoreThread;
  ScoreThread = new ConnThrd;
  ScoreThread->Resume(FieldText(RecordInputMenu->FName), Game->GetScore(), FieldText(Settings.Country));
}

void TMainForm::MakeShareScreen() {
  delete ShareScreen;
  ShareScreen = new TShareScreen();
  ShareScreen->Load();
}
